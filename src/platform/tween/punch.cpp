#include "platform/tween/punch.h"

#include <algorithm>

namespace rv {

float punchCurve(float t, int vibrations, float elasticity) {
    if (!(t > 0) || t >= 1) return 0;
    constexpr float kPi = 3.14159265358979f;
    const float e = std::clamp(elasticity, 0.0f, 1.0f);
    // 2n + 1 half swings: n + 1 pushes out with n swings back between them.
    const float halfSwings = 2.0f * static_cast<float>(std::max(vibrations, 0)) + 1.0f;
    float s = std::sin(kPi * halfSwings * t);
    if (s < 0) s *= e;
    return (1.0f - t) * s;
}

}  // namespace rv
