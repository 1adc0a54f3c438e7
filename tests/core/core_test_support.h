#pragma once
// Shared bits of the core library's tests: frame stepping by seconds and vector comparison.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/math.h"
#include "platform/scene/world.h"

namespace coretest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Steps whole frames of `dt` real seconds until at least `seconds` have gone by.
inline void stepSeconds(rv::World& w, double seconds, float dt = kFrame) {
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    for (int i = 0; i < frames; ++i)
        w.step(dt);
}

inline void expectNear(rv::Vec3 actual, rv::Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace coretest
