#pragma once
// Shared bits of the core library's tests: frame stepping by seconds and vector comparison.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/math.h"
#include "platform/scene/world.h"
#include "support/near.h"

namespace coretest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Steps whole frames of `dt` real seconds until at least `seconds` have gone by.
inline void stepSeconds(rv::World& w, double seconds, float dt = kFrame) {
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    for (int i = 0; i < frames; ++i)
        w.step(dt);
}

using rv::test::expectNear;

}  // namespace coretest
