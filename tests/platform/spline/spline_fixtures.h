#pragma once
// Small curves with known answers, shared by the spline tests.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/math.h"
#include "platform/spline/spline_control_point.h"
#include "support/near.h"

namespace rv::testing {

inline constexpr float kPi = 3.14159265358979f;

using test::expectNear;

// Handle length (as a fraction of the radius) that makes a cubic Bezier hug a quarter circle.
inline constexpr float kQuarterCircleHandle = 0.5522847498f;

inline SplineControlPoint point(Vec3 position, Vec3 tangent, Vec3 tangent2,
                                Vec3 normal = Vec3(0, 1, 0)) {
    SplineControlPoint p;
    p.position = position;
    p.tangent = tangent;
    p.tangent2 = tangent2;
    p.normal = normal;
    return p;
}

/// Counter-clockwise quarter circle in the xy plane from (r, 0) to (0, r) about `centre`, with
/// outward normals at both ends.
inline std::vector<SplineControlPoint> quarterCircle(float r, Vec3 centre = Vec3(0, 0, 0)) {
    const float k = kQuarterCircleHandle * r;
    return {point(centre + Vec3(r, 0, 0), centre + Vec3(r, -k, 0), centre + Vec3(r, k, 0),
                  Vec3(1, 0, 0)),
            point(centre + Vec3(0, r, 0), centre + Vec3(k, r, 0), centre + Vec3(-k, r, 0),
                  Vec3(0, 1, 0))};
}

/// A straight ground line running toward -x, like the levels' ground, with handles a third of
/// the way to each neighbour.
inline std::vector<SplineControlPoint> straightGround(std::vector<float> xs, float y = 0) {
    std::vector<SplineControlPoint> out;
    for (size_t i = 0; i < xs.size(); ++i) {
        const float prev = i > 0 ? xs[i - 1] : xs[i];
        const float next = i + 1 < xs.size() ? xs[i + 1] : xs[i];
        out.push_back(point(Vec3(xs[i], y, 0), Vec3(xs[i] + (prev - xs[i]) / 3, y, 0),
                            Vec3(xs[i] + (next - xs[i]) / 3, y, 0)));
    }
    return out;
}

}  // namespace rv::testing
