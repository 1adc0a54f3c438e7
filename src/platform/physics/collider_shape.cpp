/*
 * Measures a placed shape by moving the query point into the shape's own frame, and bounds it by
 * projecting its reach onto the world axes.
 */
#include "platform/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace rv {

float ColliderShape::signedDistance(Vec3 point) const {
    const Vec3 p = glm::inverse(rotation) * (point - center);
    switch (kind) {
        case ShapeKind::Box: {
            const Vec3 q = glm::abs(p) - halfExtents;
            const float outside = glm::length(glm::max(q, Vec3(0.0f)));
            // Nonzero only when the point lies within all three pairs of faces: half extents of 1
            // and p = (0.5, 0, 0) give q = (-0.5, -1, -1) and so -0.5.
            const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
            return outside + inside;
        }
        case ShapeKind::Sphere:
            return glm::length(p) - radius;
        case ShapeKind::Capsule: {
            Vec3 onAxis(0.0f);
            // Nearest point on the segment between the cap centres.
            onAxis[axis] = std::clamp(p[axis], -halfSegment, halfSegment);
            return glm::length(p - onAxis) - radius;
        }
    }
    return 0;
}

void ColliderShape::bounds(Vec3& min, Vec3& max) const {
    // A rotated shape reaches along each world axis by |R| times its own reach.
    const glm::mat3 r = glm::mat3_cast(rotation);
    // Sphere and capsule start from the radius; the box replaces it.
    Vec3 extent(radius);
    if (kind == ShapeKind::Box) {
        extent = Vec3(0.0f);
        for (int c = 0; c < 3; ++c)
            extent += glm::abs(r[c]) * halfExtents[c];
    } else if (kind == ShapeKind::Capsule) {
        extent += glm::abs(r[axis]) * halfSegment;
    }
    min = center - extent;
    max = center + extent;
}

}  // namespace rv
