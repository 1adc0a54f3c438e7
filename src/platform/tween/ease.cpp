/*
 * Maps the progress of a tween through a chosen easing curve. Both evaluateEase overloads pass
 * through one clamp, which answers 0 and 1 itself and hands only progress between them to
 * evaluate. The curves rely on that, since some miss their end values slightly and the circular
 * ones have no real value outside the range. The arithmetic is in double and narrows to float at
 * the end. One table of names serves the lookup in both directions.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>

namespace rv {
namespace {

constexpr double kPi = 3.14159265358979323846;

double power(double t, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

double inPower(double t, int n) {
    return power(t, n);
}
// The in curve turned half round: t = 0.5 with n = 2 gives 1 - 0.25 = 0.75.
double outPower(double t, int n) {
    return 1 - power(1 - t, n);
}
double inOutPower(double t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 that is 4 * 0.125 on the left and
    // 1 - 1 / 2 on the right.
    return t < 0.5 ? power(2, n - 1) * power(t, n) : 1 - power(-2 * t + 2, n) / 2;
}

double outBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The elastic curves ring with `period` (fraction of the tween) around their end; an amplitude
// above 1 shifts the phase so the first swing still starts from 0.
struct Ring {
    double amplitude;
    double period;
    double phase;
};

// A period of 0 or less selects the curve's usual one. Amplitudes below 1 are raised to 1, as asin
// has no value for 1 / amplitude above 1. Amplitude 2 with period 0.3 gives a phase of 0.025,
// where the sine is -0.5 at the start of outElastic, and 2 * -0.5 + 1 = 0.
Ring ring(const EaseShape& shape, double usualPeriod) {
    Ring r{shape.amplitude, shape.period > 0 ? shape.period : usualPeriod, 0};
    if (r.amplitude < 1) {
        r.amplitude = 1;
        r.phase = r.period / 4;
    } else {
        r.phase = r.period / (2 * kPi) * std::asin(1 / r.amplitude);
    }
    return r;
}

// The swing grows with 2^(10u) and ends on 1, because at u = 0 the phase makes the sine -1 /
// amplitude.
double inElastic(double t, const Ring& r) {
    const double u = t - 1;
    return -(r.amplitude * std::pow(2, 10 * u) * std::sin((u - r.phase) * 2 * kPi / r.period));
}

double outElastic(double t, const Ring& r) {
    return r.amplitude * std::pow(2, -10 * t) * std::sin((t - r.phase) * 2 * kPi / r.period) + 1;
}

double evaluate(Ease ease, double t, const EaseShape& shape) {
    const double s = shape.overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return inPower(t, 2);
        case Ease::OutQuad:
            return outPower(t, 2);
        case Ease::InOutQuad:
            return inOutPower(t, 2);
        case Ease::InCubic:
            return inPower(t, 3);
        case Ease::OutCubic:
            return outPower(t, 3);
        case Ease::InOutCubic:
            return inOutPower(t, 3);
        case Ease::InQuart:
            return inPower(t, 4);
        case Ease::OutQuart:
            return outPower(t, 4);
        case Ease::InOutQuart:
            return inOutPower(t, 4);
        case Ease::InQuint:
            return inPower(t, 5);
        case Ease::OutQuint:
            return outPower(t, 5);
        case Ease::InOutQuint:
            return inOutPower(t, 5);
        // Starts from 2^-10, about 0.001, rather than 0; the clamp in evaluateEase supplies the
        // exact 0.
        case Ease::InExpo:
            return std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        // The circular curves need t within 0 to 1, or the square root gets a negative argument
        // and gives NaN.
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic:
            return inElastic(t, ring(shape, 0.3));
        case Ease::OutElastic:
            return outElastic(t, ring(shape, 0.3));
        case Ease::InOutElastic: {
            // Each half is a full in or out curve squeezed into half the time.
            const Ring r = ring(shape, 0.45);
            // The halves meet at 0.5: the in curve ends at 1 / 2 and the out curve starts at (0 +
            // 1) / 2.
            return t < 0.5 ? inElastic(2 * t, r) / 2 : (outElastic(2 * t - 1, r) + 1) / 2;
        }
        // Dips below 0 while t is under s / (s + 1): with s = 1, t = 0.25 gives about -0.031. A
        // larger overshoot dips deeper.
        case Ease::InBack:
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const double u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        // Both halves give 0.5 at u = 1 whatever c is, so the overshoot can change without a jump
        // in the middle.
        case Ease::InOutBack: {
            const double c = s * 1.525;
            const double u = 2 * t;
            return t < 0.5 ? u * u * ((c + 1) * u - c) / 2
                           : ((u - 2) * (u - 2) * ((c + 1) * (u - 2) + c) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

// Indexed by the enumerator's value, so the order here must follow that of Ease. A missing entry
// would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
    "InOutBounce",
};

}  // namespace

float evaluateEase(Ease ease, float t) {
    return evaluateEase(ease, t, EaseShape{});
}

// The first test is negated so that a NaN t gives 0 too.
float evaluateEase(Ease ease, float t, const EaseShape& shape) {
    // Clamped so a tween lands exactly on its end value whatever the curve's rounding.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(evaluate(ease, t, shape));
}

// A value outside the table reads as "Linear", in line with evaluate, which returns t unchanged
// for one.
std::string_view easeName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Linear");
}

// The match is exact, case included; an unknown name gives nullopt, leaving the choice of a
// default to the caller.
std::optional<Ease> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace rv
