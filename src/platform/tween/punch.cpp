#include "platform/tween/punch.h"

#include <algorithm>
#include <cmath>

namespace rv {

float punchCurve(float u, int vibrations, float elasticity) {
    if (u < 0 || u >= 1) return 0;
    constexpr float kPi = 3.14159265358979f;
    const float e = std::clamp(elasticity, 0.0f, 1.0f);
    float c = std::cos(2.0f * kPi * static_cast<float>(std::max(vibrations, 0)) * u);
    if (c < 0) c *= e;
    return (1.0f - u) * c;
}

}  // namespace rv
