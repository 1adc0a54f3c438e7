// Punches push a value and spring it back to exactly where it was.
#include <gtest/gtest.h>

#include "platform/tween/punch.h"
#include "tween_fixture.h"

namespace rv::test {
namespace {

using PunchTest = TweenTest;

TEST(PunchCurve, ZeroAtBothEndsAndSwingsAsAsked) {
    for (int vibrations : {0, 1, 10}) {
        EXPECT_EQ(punchCurve(0, vibrations, 1), 0.0f);
        EXPECT_EQ(punchCurve(1, vibrations, 1), 0.0f);
        // Count the pushes out (sign changes from + to - are swings back).
        int swingsBack = 0;
        float last = 0;
        for (int i = 1; i < 10000; ++i) {
            const float f = punchCurve(i / 10000.0f, vibrations, 1);
            if (last > 0 && f < 0) ++swingsBack;
            if (f != 0) last = f;
            EXPECT_LE(std::abs(f), 1.0f);
        }
        EXPECT_EQ(swingsBack, vibrations);
    }
}

TEST(PunchCurve, NoElasticityStaysOnThePushSide) {
    for (int i = 1; i < 1000; ++i)
        EXPECT_GE(punchCurve(i / 1000.0f, 10, 0), 0.0f);
    // Half elasticity halves how far it swings back.
    const float t = 3.0f / 42;  // the bottom of the first swing back with 10 vibrations
    EXPECT_NEAR(punchCurve(t, 10, 0.5f), 0.5f * punchCurve(t, 10, 1), 1e-6);
    EXPECT_LT(punchCurve(t, 10, 1), 0.0f);
}

TEST_F(PunchTest, ScaleReturnsExactlyToWhereItWas) {
    Thing t;
    t.v = Vec3(1.25f, 0.75f, 1);
    const Vec3 start = t.v;
    tweens.punch(
        &t, t.life, [&] { return t.v; }, [&](const Vec3& v) { t.v = v; }, Vec3(0.5f, 0.5f, 0), 0.1f,
        10, 1.0f);
    float furthest = 0;
    for (int i = 0; i < 7; ++i) {
        tweens.update(1.0f / 60);
        furthest = std::max(furthest, std::abs(t.v.x - start.x));
    }
    EXPECT_GT(furthest, 0.1f);
    EXPECT_LE(furthest, 0.5f);
    EXPECT_EQ(t.v, start);
    EXPECT_FALSE(tweens.isTweening(&t));
}

TEST_F(PunchTest, StartsFromTheValueAtItsStart) {
    // A value set right after the punch is made is what it plays around.
    Thing t;
    tweens.punch(
        &t, t.life, [&] { return t.x; }, [&](float v) { t.x = v; }, 1.0f, 0.5f);
    t.x = 3;
    run(0.5f, 10);
    EXPECT_EQ(t.x, 3.0f);
}

}  // namespace
}  // namespace rv::test
