#pragma once
// Exact signed distances of the collider shapes, in the shape's own frame and in the world.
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
float localDistance(const ColliderShape& s, Vec3 p);
/// The outward unit direction in which localDistance grows fastest at `p` (the surface normal
/// of the nearest surface point); inside a box, the normal of the nearest face other than the
/// two across `depthAxis` (the box axis pointing out of the plane, or -1 for none), since
/// leaving through the front or back does not move a particle in the plane.
Vec3 localNormal(const ColliderShape& s, Vec3 p, int depthAxis = -1);
/// The box axis (0, 1, 2) of `frame` that points most nearly out of the plane z = 0.
int depthAxis(const ShapeFrame& frame);

/// Signed distance from the point (p.x, p.y, 0) to the world-placed shape, negative inside.
float planeDistance(const ColliderShape& s, Vec2 p);

}  // namespace rv::fluid
