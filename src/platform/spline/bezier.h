#pragma once
// The cubic Bezier segment that every stretch of a spline is made of.
#include "platform/base/math.h"

namespace rv {

/// Point of the cubic Bezier from p0 to p3 with control points p1 and p2, at t in [0, 1].
inline Vec3 bezierPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float u = 1.0f - t;
    return (u * u * u) * p0 + (3.0f * u * u * t) * p1 + (3.0f * u * t * t) * p2 + (t * t * t) * p3;
}

/// First derivative of the same curve with respect to t (world units per unit of t).
inline Vec3 bezierDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float u = 1.0f - t;
    return (3.0f * u * u) * (p1 - p0) + (6.0f * u * t) * (p2 - p1) + (3.0f * t * t) * (p3 - p2);
}

}  // namespace rv
