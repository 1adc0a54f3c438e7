#pragma once
// One control point of a spline: where the curve passes, its two handles, and the values carried
// along with it.
#include "platform/base/math.h"

namespace rv {

/// A control point as a plain value. The handles are absolute positions (in the same space as
/// `position`), so the curve leaves the point toward `tangent2` and arrives at it from `tangent`.
struct SplineControlPoint {
    Vec3 position{0, 0, 0};
    /// Which way is "up" for an object riding the curve here; need not be normalised.
    Vec3 normal{0, 1, 0};
    float size = 1.0f;
    Color color = Color::white();
    /// Handle on the incoming side (toward the previous point).
    Vec3 tangent{0, 0, 0};
    /// Handle on the outgoing side (toward the next point).
    Vec3 tangent2{0, 0, 0};

    /// Moves the point and drags both handles by the same offset, so the curve's shape around
    /// the point travels with it.
    void setPosition(Vec3 p) {
        const Vec3 offset = p - position;
        position = p;
        tangent += offset;
        tangent2 += offset;
    }

    friend bool operator==(const SplineControlPoint&, const SplineControlPoint&) = default;
};

}  // namespace rv
