#pragma once
// A collider's shape placed in the world: what queries, the rigid world and the fluid measure.
#include "platform/base/math.h"

namespace rv {

enum class ShapeKind { Box, Sphere, Capsule };

/// A box, sphere or capsule in world units, already through its object's position, rotation and
/// (lossy) scale.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    /// World position of the shape's centre.
    Vec3 center{0, 0, 0};
    /// World rotation of the shape (that of its object).
    Quat rotation{1, 0, 0, 0};
    /// Box: half the edge lengths along the shape's own axes.
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: half the distance between the centres of its two caps (0 makes it a sphere).
    float halfSegment = 0;
    /// Capsule: its own axis (0 = x, 1 = y, 2 = z).
    int axis = 1;

    /// Distance from `point` to the surface, negative inside (exact for all three kinds).
    float signedDistance(Vec3 point) const;
    /// The world-space axis-aligned box around the shape.
    void bounds(Vec3& min, Vec3& max) const;
};

}  // namespace rv
