// The curves against closed forms written out here independently of the library.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/tween/ease.h"

namespace rv {
namespace {

// Compares evaluateEase with double-precision formulas kept in one table, so the expected values
// do not come from the code under test. The table is checked at nine inner points per curve; the
// ends and inputs outside 0 to 1 have their own test, because formulas such as InExpo do not land
// exactly on 0 and 1. Further tests pass an EaseShape to change overshoot, amplitude and period,
// and turn curve names into values and back. Loops that cast an index to Ease rely on the curves
// being numbered from 0 to kEaseCount - 1.
constexpr double kPi = 3.14159265358979323846;

// Four parabolas that meet at height 1, with low points at 0, 0.75, 0.9375 and 0.984375. For x =
// 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.04545, its square times 7.5625 is 0.015625,
// and adding 0.75 gives 0.765625.
double bounceOut(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
    if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
    return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}

struct Reference {
    Ease ease;
    std::function<double(double)> f;
};

const std::vector<Reference>& references() {
    // c1 makes InBack and OutBack overshoot by about ten percent. InOutBack halves the height of
    // each side, so it needs the larger c2 to dip as far: at x = 0.25 it is about -0.0997.
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
    const double c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
    // Built on the first call only. The Back and Elastic lambdas capture the constants by value
    // because they outlive the locals of that call.
    static const std::vector<Reference> table = {
        {Ease::Linear, [](double x) { return x; }},
        {Ease::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
        {Ease::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
        {Ease::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
        {Ease::InQuad, [](double x) { return x * x; }},
        {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
        {Ease::InOutQuad,
         [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
        {Ease::InCubic, [](double x) { return x * x * x; }},
        {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
        {Ease::InOutCubic,
         [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
        {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
        {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
        {Ease::InOutQuart,
         [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
        {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
        {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
        {Ease::InOutQuint,
         [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
        {Ease::InExpo, [](double x) { return std::pow(2, 10 * x - 10); }},
        {Ease::OutExpo, [](double x) { return 1 - std::pow(2, -10 * x); }},
        {Ease::InOutExpo,
         [](double x) {
             return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
         }},
        {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
        {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
        {Ease::InOutCirc,
         [](double x) {
             return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2
                            : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
         }},
        {Ease::InElastic,
         [=](double x) { return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4); }},
        {Ease::OutElastic,
         [=](double x) { return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1; }},
        {Ease::InOutElastic,
         [=](double x) {
             return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                            : std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5) / 2 + 1;
         }},
        {Ease::InBack, [=](double x) { return c3 * x * x * x - c1 * x * x; }},
        {Ease::OutBack,
         [=](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
        {Ease::InOutBack,
         [=](double x) {
             return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                            : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
         }},
        {Ease::InBounce, [](double x) { return 1 - bounceOut(1 - x); }},
        {Ease::OutBounce, [](double x) { return bounceOut(x); }},
        {Ease::InOutBounce,
         [](double x) {
             // Each half is a bounce at double speed and half height: x = 0.25 gives (1 -
             // 0.765625) / 2 = 0.1171875.
             return x < 0.5 ? (1 - bounceOut(1 - 2 * x)) / 2 : (1 + bounceOut(2 * x - 1)) / 2;
         }},
    };
    return table;
}

TEST(Ease, EveryCurveMatchesItsClosedForm) {
    // Stops the test when table and library disagree on the number of curves, so a new curve needs
    // a row above.
    ASSERT_EQ(references().size(), static_cast<size_t>(kEaseCount));
    for (const Reference& r : references()) {
        // 0.5 is the seam of the InOut curves: x < 0.5 is false there, so the second half applies.
        for (double t : {0.05, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.97}) {
            EXPECT_NEAR(evaluateEase(r.ease, static_cast<float>(t)), r.f(t), 2e-5)
                << easeName(r.ease) << " at " << t;
        }
    }
}

TEST(Ease, WellKnownValues) {
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutBounce, 0.5f), 0.765625f);
    // From the InBack row: 2.70158 * 0.125 - 1.70158 * 0.25 = 0.3376975 - 0.425395.
    EXPECT_NEAR(evaluateEase(Ease::InBack, 0.5f), -0.0876975f, 1e-6);
    EXPECT_NEAR(evaluateEase(Ease::InOutCubic, 0.25f), 0.0625f, 1e-7);
    // OutBack overshoots its end by about ten percent at its peak.
    float peak = 0;
    // The peak lies near t = 0.58, between the ends, so it has to be searched for; steps of 0.001
    // are fine enough for the tolerance of 0.01.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, evaluateEase(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1, 0.01);
}

TEST(Ease, EndsAreExactForEveryCurve) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f) << easeName(e);
        EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f) << easeName(e);
        // Inputs outside 0 to 1 give the nearer end exactly, even for curves that overshoot inside
        // the range.
        EXPECT_EQ(evaluateEase(e, -0.5f), 0.0f) << easeName(e);
        EXPECT_EQ(evaluateEase(e, 1.5f), 1.0f) << easeName(e);
    }
}

TEST(Ease, ShapeChangesOvershootAndRinging) {
    EaseShape strong;
    strong.overshoot = 3.0f;
    const double x = 0.5;
    // The cubic factor is the overshoot plus one: 4 * 0.125 - 3 * 0.25 = -0.25.
    EXPECT_NEAR(evaluateEase(Ease::InBack, 0.5f, strong), 4.0 * x * x * x - 3.0 * x * x, 1e-6);

    // Amplitude 2, period 0.4: the phase shifts by asin(1/a) so the curve still starts at 0.
    EaseShape ring;
    ring.amplitude = 2.0f;
    ring.period = 0.4f;
    // Here s is about 0.0333. At t = 0 the formula below gives 2 * sin(-asin(0.5)) + 1 = 0.
    const double p = 0.4, a = 2.0, s = p / (2 * kPi) * std::asin(1 / a);
    for (double t : {0.1, 0.3, 0.7}) {
        const double expected = a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
        EXPECT_NEAR(evaluateEase(Ease::OutElastic, static_cast<float>(t), ring), expected, 1e-5);
    }
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        // The lookup returns an optional, and an empty one never equals e, so a name it does not
        // know fails here.
        EXPECT_EQ(easeFromName(easeName(e)), e);
    }
    EXPECT_EQ(easeName(Ease::InOutElastic), "InOutElastic");
    // Names match by exact case, and an unknown one yields no value instead of a default curve.
    EXPECT_FALSE(easeFromName("outquad").has_value());
    EXPECT_FALSE(easeFromName("").has_value());
}

}  // namespace
}  // namespace rv
