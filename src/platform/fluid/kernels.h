#pragma once
// Smoothing kernels of the 2D particle fluid, as free functions of a smoothing radius.
#include <algorithm>
#include <cmath>

namespace rv::fluid {

/// A smoothing radius h (world units) with the powers and factors the kernels need, worked out
/// once per step instead of once per particle pair.
struct SmoothingRadius {
    explicit SmoothingRadius(float h)
        : h(h),
          h2(h * h),
          poly6Factor(4.0f / (3.14159265f * h2 * h2 * h2 * h2)),
          spikyGradFactor(-30.0f / (3.14159265f * h2 * h2 * h)) {}
    float h;
    float h2;
    float poly6Factor;
    float spikyGradFactor;
};

/// The poly6 density kernel in 2D, of the squared distance r2 (0 at and beyond h).
inline float poly6(float r2, const SmoothingRadius& k) {
    const float a = k.h2 - r2;
    const float d = a > 0.0f ? a : 0.0f;  // written so it compiles to a max, not a branch
    return k.poly6Factor * d * d * d;
}

/// The spiky kernel's slope dW/dr in 2D at distance r (negative inside h, 0 beyond). The
/// gradient with respect to particle i is slope * (xi - xj) / r.
inline float spikySlope(float r, const SmoothingRadius& k) {
    const float a = k.h - r;
    const float d = a > 0.0f ? a : 0.0f;
    return k.spikyGradFactor * d * d;
}

/// 1 / sqrt(x) for x > 0, exactly rounded, so a run plays out the same on every processor (the
/// hardware estimates differ between makers).
inline float inverseSqrt(float x) {
    return 1.0f / std::sqrt(x);
}

}  // namespace rv::fluid
