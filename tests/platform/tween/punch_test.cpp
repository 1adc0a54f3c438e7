// Punches push a value and spring it back to exactly where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tween/punch.h"
#include "tween_fixture.h"

namespace rv::test {
namespace {

using PunchTest = TweenTest;

TEST(PunchCurve, PushesFirstSwingsAsAskedAndEndsAtRest) {
    for (int vibrations : {0, 1, 10}) {
        EXPECT_EQ(punchCurve(0, vibrations, 1), 1.0f);
        EXPECT_EQ(punchCurve(1, vibrations, 1), 0.0f);
        // Count the swings back (sign changes from + to -).
        int swingsBack = 0;
        float last = 1;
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
    const float u = 0.05f;  // the bottom of the first swing back with 10 vibrations
    EXPECT_NEAR(punchCurve(u, 10, 0.5f), 0.5f * punchCurve(u, 10, 1), 1e-6);
    EXPECT_NEAR(punchCurve(u, 10, 1), -0.95f, 1e-5);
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

TEST_F(PunchTest, ItsPushShowsAtEveryFrameRateLengthAndSwingCount) {
    // Frames that all land where a fast swing crosses the rest would hide the punch: whatever the
    // frame rate, the length and the swings, the frames show at least half the push, never more
    // than the push, and the last one is at rest.
    const Vec3 rest(1.25f, 1.25f, 1);
    const Vec3 push(0.25f, 0.25f, 0.25f);
    for (float elasticity : {1.0f, 0.0f})
        for (int fps : {30, 60, 120})
            for (int hundredths = 10; hundredths <= 100; ++hundredths)
                for (int vibrations = 1; vibrations <= 20; ++vibrations) {
                    Thing t;
                    t.v = rest;
                    const float seconds = static_cast<float>(hundredths) / 100;
                    tweens.punch(
                        &t, t.life, [&] { return t.v; }, [&](const Vec3& v) { t.v = v; }, push,
                        seconds, vibrations, elasticity);
                    float furthest = 0;
                    for (int frame = 0; frame < 200 && tweens.isTweening(&t); ++frame) {
                        tweens.update(1.0f / static_cast<float>(fps));
                        furthest = std::max(furthest, glm::length(t.v - rest));
                    }
                    SCOPED_TRACE(std::to_string(fps) + " fps, " + std::to_string(seconds) + " s, " +
                                 std::to_string(vibrations) + " vibrations, elasticity " +
                                 std::to_string(elasticity));
                    ASSERT_FALSE(tweens.isTweening(&t));
                    ASSERT_GE(furthest, 0.5f * glm::length(push));
                    ASSERT_LE(furthest, glm::length(push) * 1.0001f);
                    ASSERT_EQ(t.v, rest);
                }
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

TEST_F(PunchTest, APropertyTakesOnePunchAtATime) {
    // A second punch of x ends the first one at its rest; the punch of y plays on.
    Thing t;
    t.x = 1;
    t.y = 2;
    auto punchX = [&] {
        return &tweens.punch(
            &t, t.life, [&] { return t.x; }, [&](float v) { t.x = v; }, 1.0f, 0.5f, 10, 1.0f, "x");
    };
    PunchTween<float>* first = punchX();
    tweens.punch(
        &t, t.life, [&] { return t.y; }, [&](float v) { t.y = v; }, 1.0f, 0.5f, 10, 1.0f, "y");
    run(0.1f, 6);
    ASSERT_NE(t.x, 1.0f);
    PunchTween<float>* second = punchX();
    EXPECT_TRUE(first->isKilled());
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_NE(t.y, 2.0f);
    run(0.05f, 3);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(second->restValue(), 1.0f);
    run(0.5f, 30);
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.y, 2.0f);
}

TEST_F(PunchTest, ASequenceKilledPartWayPutsItsPunchBackAtRest) {
    Thing t;
    t.x = 3;
    Sequence& s = tweens.sequence();
    s.appendInterval(0.1f);
    s.append(tweens.punch(
        &t, t.life, [&] { return t.x; }, [&](float v) { t.x = v; }, 1.0f, 0.5f));
    run(0.2f, 12);
    ASSERT_NE(t.x, 3.0f);
    s.kill();
    EXPECT_EQ(t.x, 3.0f);
}

}  // namespace
}  // namespace rv::test
