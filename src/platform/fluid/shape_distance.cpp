#include "platform/fluid/shape_distance.h"

#include <algorithm>
#include <cmath>

namespace rv::fluid {

ShapeFrame ShapeFrame::of(const ColliderShape& s) {
    ShapeFrame f;
    f.center = s.center;
    f.toWorld = glm::mat3_cast(glm::normalize(s.rotation));
    f.toLocal = glm::transpose(f.toWorld);
    return f;
}

ShapeFrame ShapeFrame::between(const ColliderShape& a, const ColliderShape& b, float t) {
    ShapeFrame f;
    f.center = a.center + (b.center - a.center) * t;
    f.toWorld =
        glm::mat3_cast(glm::slerp(glm::normalize(a.rotation), glm::normalize(b.rotation), t));
    f.toLocal = glm::transpose(f.toWorld);
    return f;
}

float localDistance(const ColliderShape& s, Vec3 p) {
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

namespace {
Vec3 unitOr(Vec3 v, Vec3 fallback) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}
}  // namespace

Vec3 localNormal(const ColliderShape& s, Vec3 p, int depthAxis) {
    switch (s.kind) {
        case ShapeKind::Box: {
            const Vec3 q = glm::abs(p) - s.halfExtents;
            const Vec3 sign(p.x < 0 ? -1.0f : 1.0f, p.y < 0 ? -1.0f : 1.0f, p.z < 0 ? -1.0f : 1.0f);
            if (q.x > 0 || q.y > 0 || q.z > 0)
                return unitOr(glm::max(q, Vec3(0.0f)) * sign, Vec3(0, 1, 0));
            int axis = -1;
            for (int a = 0; a < 3; ++a)
                if (a != depthAxis && (axis < 0 || q[a] > q[axis])) axis = a;
            Vec3 n(0.0f);
            n[axis] = sign[axis];
            return n;
        }
        case ShapeKind::Sphere:
            return unitOr(p, Vec3(0, 1, 0));
        case ShapeKind::Capsule: {
            Vec3 onAxis(0.0f);
            onAxis[s.axis] = std::clamp(p[s.axis], -s.halfSegment, s.halfSegment);
            Vec3 fallback(0.0f);
            fallback[(s.axis + 1) % 3] = 1.0f;
            return unitOr(p - onAxis, fallback);
        }
    }
    return Vec3(0, 1, 0);
}

int depthAxis(const ShapeFrame& frame) {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::abs(frame.toWorld[a].z) > std::abs(frame.toWorld[axis].z)) axis = a;
    return axis;
}

float planeDistance(const ColliderShape& s, Vec2 p) {
    return localDistance(s, ShapeFrame::of(s).local(p));
}

}  // namespace rv::fluid
