/*
 * Builds the centre and rotation that carry points between the world and a collider's own axes,
 * then measures points of the plane there with localDistance.
 */
#include "platform/fluid/shape_distance.h"

#include <algorithm>
#include <cmath>

namespace rv::fluid {

ShapeFrame ShapeFrame::of(const ColliderShape& s) {
    ShapeFrame f;
    f.center = s.center;
    f.toWorld = glm::mat3_cast(glm::normalize(s.rotation));
    // The transpose is the inverse only for a pure rotation, hence the normalized quaternion
    // above.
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

int depthAxis(const ShapeFrame& frame) {
    int axis = 0;
    // Ties keep the lower axis; an unrotated frame gives 2.
    for (int a = 1; a < 3; ++a)
        if (std::abs(frame.toWorld[a].z) > std::abs(frame.toWorld[axis].z)) axis = a;
    return axis;
}

float planeDistance(const ColliderShape& s, Vec2 p) {
    return localDistance(s, ShapeFrame::of(s).local(p));
}

}  // namespace rv::fluid
