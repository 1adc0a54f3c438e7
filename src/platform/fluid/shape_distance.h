#pragma once
// Exact signed distances of the collider shapes, in the shape's own frame and in the world.
#include <algorithm>
#include <cmath>

#include "platform/base/math.h"
#include "platform/physics/collider_shape.h"

namespace rv::fluid {

/// A collider shape's pose as the fluid uses it: where its centre is and how to turn world
/// offsets into the shape's own axes and back.
struct ShapeFrame {
    Vec3 center{0, 0, 0};
    glm::mat3 toWorld{1.0f};
    glm::mat3 toLocal{1.0f};

    static ShapeFrame of(const ColliderShape& s);
    /// The frame a fraction `t` of the way from `a` to `b` (positions blend, turns slerp).
    static ShapeFrame between(const ColliderShape& a, const ColliderShape& b, float t);
    Vec3 local(Vec2 world) const { return toLocal * (Vec3(world, 0.0f) - center); }
    Vec2 world(Vec3 local) const { return Vec2(center + toWorld * local); }
};

/// Signed distance from `p` (in the shape's own frame) to the surface of `s`, negative inside.
/// Only the shape's size is read (kind, half extents, radius, segment, axis), not its pose.
inline float localDistance(const ColliderShape& s, Vec3 p);
/// The outward unit direction in which localDistance grows fastest at `p` (the surface normal
/// of the nearest surface point); inside a box, the normal of the nearest face other than the
/// two across `depthAxis` (the box axis pointing out of the plane, or -1 for none), since
/// leaving through the front or back does not move a particle in the plane.
inline Vec3 localNormal(const ColliderShape& s, Vec3 p, int depthAxis = -1);
/// The box axis (0, 1, 2) of `frame` that points most nearly out of the plane z = 0.
int depthAxis(const ShapeFrame& frame);

/// Signed distance from the point (p.x, p.y, 0) to the world-placed shape, negative inside.
float planeDistance(const ColliderShape& s, Vec2 p);

// Inline: the water's collisions call these for every particle near every collider.

[[gnu::always_inline]] inline float localDistance(const ColliderShape& s, Vec3 p) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vec3 q = glm::abs(p) - s.halfExtents;
            const float outside = glm::length(glm::max(q, Vec3(0.0f)));
            const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
            return outside + inside;
        }
        case ShapeKind::Sphere:
            return glm::length(p) - s.radius;
        case ShapeKind::Capsule: {
            Vec3 onAxis(0.0f);
            onAxis[s.axis] = std::clamp(p[s.axis], -s.halfSegment, s.halfSegment);
            return glm::length(p - onAxis) - s.radius;
        }
    }
    return 0;
}

namespace detail {
inline Vec3 unitOr(Vec3 v, Vec3 fallback) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}
}  // namespace detail

[[gnu::always_inline]] inline Vec3 localNormal(const ColliderShape& s, Vec3 p, int depthAxis) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vec3 q = glm::abs(p) - s.halfExtents;
            const Vec3 sign(p.x < 0 ? -1.0f : 1.0f, p.y < 0 ? -1.0f : 1.0f, p.z < 0 ? -1.0f : 1.0f);
            if (q.x > 0 || q.y > 0 || q.z > 0)
                return detail::unitOr(glm::max(q, Vec3(0.0f)) * sign, Vec3(0, 1, 0));
            int axis = -1;
            for (int a = 0; a < 3; ++a)
                if (a != depthAxis && (axis < 0 || q[a] > q[axis])) axis = a;
            Vec3 n(0.0f);
            n[axis] = sign[axis];
            return n;
        }
        case ShapeKind::Sphere:
            return detail::unitOr(p, Vec3(0, 1, 0));
        case ShapeKind::Capsule: {
            Vec3 onAxis(0.0f);
            onAxis[s.axis] = std::clamp(p[s.axis], -s.halfSegment, s.halfSegment);
            Vec3 fallback(0.0f);
            fallback[(s.axis + 1) % 3] = 1.0f;
            return detail::unitOr(p - onAxis, fallback);
        }
    }
    return Vec3(0, 1, 0);
}

}  // namespace rv::fluid
