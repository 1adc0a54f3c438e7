// Single tweens: start values, delays, eases, loops and value kinds.
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace rv::test {
namespace {

using ValueTweenTest = TweenTest;

// Run against two tweens on one engine because the setting must touch only tweens made after it
// changes. Half way, the earlier one follows OutQuad, 1 - (1 - 0.5)^2 = 0.75 of 10, while the
// later one is at a plain 5.
TEST_F(ValueTweenTest, DefaultEaseIsASettingOfTheEngine) {
    Thing a, b;
    tweenX(a, 10, 1);  // OutQuad at first
    tweens.setDefaultEase(Ease::Linear);
    tweenX(b, 10, 1);
    run(0.5f);
    EXPECT_FLOAT_EQ(a.x, 7.5f);
    EXPECT_FLOAT_EQ(b.x, 5.0f);
    run(0.5f);
    EXPECT_EQ(a.x, 10.0f);
    EXPECT_EQ(b.x, 10.0f);
}

TEST_F(ValueTweenTest, StartValueIsReadWhenTheDelayEnds) {
    Thing t;
    ValueTween<float>& tw = tweenX(t, 10, 1);
    tw.setDelay(1).setEase(Ease::Linear);
    run(0.5f);
    EXPECT_EQ(t.x, 0.0f);
    // A waiting tween already counts as active on its target, although it has not started and has
    // written nothing.
    EXPECT_TRUE(tweens.isTweening(&t));
    EXPECT_FALSE(tw.hasStarted());
    t.x = 4;  // moved by someone else while the tween waits
    // This update uses up the rest of the delay exactly, so the start is read now: the 4 put there
    // meanwhile, not the 0 from when the tween was made. Half way is then 4 + 0.5 * (10 - 4) = 7.
    run(0.5f);
    EXPECT_FLOAT_EQ(tw.startValue(), 4.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 7.0f);
    run(0.5f);
    EXPECT_EQ(t.x, 10.0f);
    EXPECT_FALSE(tweens.isTweening(&t));
}

// The end given is a change, not a place: 3 + 2 = 5, with 4 half way. Read as an absolute end, the
// 2 would pull x down from 3.
TEST_F(ValueTweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Thing t;
    t.x = 3;
    tweenX(t, 2, 1).setRelative().setEase(Ease::Linear);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 4.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 5.0f);
}

TEST_F(ValueTweenTest, LoopKinds) {
    struct Case {
        LoopType type;
        float at1_5, atEnd;
    };
    // 0 -> 10 over 1 s, two loops, Linear.
    const Case cases[] = {
        {LoopType::Restart, 5, 10},
        {LoopType::Yoyo, 5, 0},
        {LoopType::Incremental, 15, 20},
    };
    // Each kind gets its own engine and target, so no tween or counter carries over from the case
    // before.
    for (const Case& c : cases) {
        Tweens engine;
        Thing t;
        int loopsSeen = 0, completions = 0;
        engine
            .to(
                &t, t.life, [&] { return t.x; }, [&](float v) { t.x = v; }, 10.0f, 1.0f)
            .setLoops(2, c.type)
            .setEase(Ease::Linear)
            .onLoop([&] { ++loopsSeen; })
            .onComplete([&] { ++completions; });
        // Six quarters make 1.5 s, the middle of the second loop: Restart is at 5 on its way up
        // again, Yoyo at 5 on its way down, and Incremental at 10 + 5 = 15. A quarter is exact in
        // binary, so the loop boundary falls right on a frame.
        for (int i = 0; i < 6; ++i)
            engine.update(0.25f);
        EXPECT_FLOAT_EQ(t.x, c.at1_5) << static_cast<int>(c.type);
        for (int i = 0; i < 6; ++i)
            engine.update(0.25f);
        EXPECT_FLOAT_EQ(t.x, c.atEnd) << static_cast<int>(c.type);
        // Two loops have one boundary between them. The end of the last loop is reported as
        // completion, not as another loop.
        EXPECT_EQ(loopsSeen, 1);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(ValueTweenTest, IncrementalLoopsForEverAddTheChangeEachLoop) {
    Thing t;
    tweenX(t, 10, 1).setLoops(Tween::kForever, LoopType::Incremental).setEase(Ease::Linear);
    // 42 frames of 0.25 s: ten whole loops have added 100 and the half-done eleventh adds 5. After
    // three more seconds, taken in a single frame, it is 100 + 30 + 5 = 135.
    run(10.5f, 42);
    EXPECT_NEAR(t.x, 105.0f, 1e-3);
    // A frame longer than a loop still adds one change per loop.
    run(3.0f);
    EXPECT_NEAR(t.x, 135.0f, 1e-3);
    EXPECT_TRUE(tweens.isTweening(&t));
}

TEST_F(ValueTweenTest, CompletionIsCalledOnceEvenWhenAFrameOvershoots) {
    Thing t;
    int completions = 0, updates = 0;
    tweenX(t, 1, 0.3f).onComplete([&] { ++completions; }).onUpdate([&] { ++updates; });
    // One frame of 1 s against a tween of 0.3 s: the value must stop on the end itself, not run
    // past it. The second run shows that a finished tween makes no further calls.
    run(1.0f);
    run(1.0f);
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

// With no duration there is no elapsed fraction to ease by, so the first update, however short,
// has to write the end value and complete.
TEST_F(ValueTweenTest, ZeroDurationLandsAtOnce) {
    Thing t;
    int completions = 0;
    tweenX(t, 8, 0).onComplete([&] { ++completions; });
    run(0.01f);
    EXPECT_EQ(t.x, 8.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(ValueTweenTest, RealTimeTweensIgnoreTheGameClock) {
    Thing game, real;
    tweens.setDefaultEase(Ease::Linear);
    tweenX(game, 10, 1);
    tweenX(real, 10, 1).setUnscaledTime();
    // The two arguments are the game's time step and the real one. With the first at zero only the
    // unscaled tween moves, to half of 10.
    tweens.update(0.0f, 0.5f);  // the game is stopped
    EXPECT_EQ(game.x, 0.0f);
    EXPECT_FLOAT_EQ(real.x, 5.0f);
}

TEST_F(ValueTweenTest, TweenMadeDuringAnUpdateMovesFromTheNextOne) {
    Thing a, b;
    tweens.setDefaultEase(Ease::Linear);
    // The callback adds a tween while the engine is in the middle of an update. The new one is
    // registered at once but takes no share of the current frame, so b stays at 0 until the next
    // run and then reaches 0.25 * 10 = 2.5.
    tweenX(a, 1, 0.5f).onComplete([&] { tweenX(b, 10, 1); });
    run(0.5f);
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(b.x, 0.0f);
    EXPECT_TRUE(tweens.isTweening(&b));
    run(0.25f);
    EXPECT_FLOAT_EQ(b.x, 2.5f);
}

TEST_F(ValueTweenTest, VectorsColoursAndRotations) {
    Thing t;
    tweens.setDefaultEase(Ease::Linear);
    // Each tween is keyed on the address of its own member, so the three run side by side as
    // separate targets.
    tweens.to(
        &t.v, t.life, [&] { return t.v; }, [&](const Vec3& v) { t.v = v; }, Vec3(2, 4, -8), 1.0f);
    tweens.to(
        &t.c, t.life, [&] { return t.c; }, [&](const Color& c) { t.c = c; }, Color(1, 0.5f, 0, 0),
        1.0f);
    // 270 degrees about z is reached the short way: -90 degrees.
    tweens.to(
        &t.q, t.life, [&] { return t.q; }, [&](const Quat& q) { t.q = q; },
        quatAngleAxis(270, Vec3(0, 0, 1)), 1.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.v.x, 1.0f);
    EXPECT_FLOAT_EQ(t.v.z, -4.0f);
    EXPECT_FLOAT_EQ(t.c.g, 0.25f);
    EXPECT_FLOAT_EQ(t.c.a, 0.5f);
    const Vec3 xAxis = t.q * Vec3(1, 0, 0);
    // The angle is read off a turned x axis rather than from the quaternion's parts, as q and -q
    // stand for the same rotation. That is also why the last check takes the absolute value of the
    // dot product.
    EXPECT_NEAR(std::atan2(xAxis.y, xAxis.x) * kRadToDeg, -45.0f, 1e-3);
    run(0.5f);
    EXPECT_EQ(t.v, Vec3(2, 4, -8));
    EXPECT_EQ(t.c, Color(1, 0.5f, 0, 0));
    EXPECT_NEAR(std::abs(glm::dot(t.q, quatAngleAxis(270, Vec3(0, 0, 1)))), 1.0f, 1e-6);
}

// OutBack passes fractions above 1 before it settles. A rotation blend that clamped them would
// peak at 90 degrees, so the test follows the largest angle seen and asks for more than 95.
TEST_F(ValueTweenTest, OvershootingEaseExtrapolatesRotations) {
    Thing t;
    tweens
        .to(
            &t.q, t.life, [&] { return t.q; }, [&](const Quat& q) { t.q = q; },
            quatAngleAxis(90, Vec3(0, 0, 1)), 1.0f)
        .setEase(Ease::OutBack);
    float most = 0;
    for (int i = 0; i < 100; ++i) {
        tweens.update(0.01f);
        const Vec3 xAxis = t.q * Vec3(1, 0, 0);
        most = std::max(most, std::atan2(xAxis.y, xAxis.x) * kRadToDeg);
    }
    EXPECT_GT(most, 95.0f);
    const Vec3 xAxis = t.q * Vec3(1, 0, 0);
    // OutBack is flat at its end, so a small rounding error in the sum of a hundred steps hardly
    // shows in the final angle.
    EXPECT_NEAR(std::atan2(xAxis.y, xAxis.x) * kRadToDeg, 90.0f, 1e-3);
}

}  // namespace
}  // namespace rv::test
