// Finding and stopping tweens: by target and id, pausing, completing, and targets that die.
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace rv::test {
namespace {

class ControlTest : public TweenTest {
  protected:
    ControlTest() { tweens.setDefaultEase(Ease::Linear); }
};

TEST_F(ControlTest, KillLeavesValuesWhereTheyAreWithoutCallbacks) {
    Thing t;
    int completions = 0;
    tweenX(t, 10, 1).onComplete([&] { ++completions; });
    run(0.5f);
    EXPECT_TRUE(tweens.isTweening(&t));
    EXPECT_EQ(tweens.kill(&t), 1);
    EXPECT_FALSE(tweens.isTweening(&t));
    run(1.0f);
    EXPECT_FLOAT_EQ(t.x, 5.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(ControlTest, KillWithCompleteJumpsToTheEndOnce) {
    Thing t;
    int completions = 0;
    tweenX(t, 10, 1).setDelay(2).onComplete([&] { ++completions; });
    run(0.5f);
    t.x = 4;
    tweens.kill(&t, true);
    EXPECT_EQ(t.x, 10.0f);
    EXPECT_EQ(completions, 1);
    run(3.0f);
    EXPECT_EQ(completions, 1);
    // Completing a tween that loops for ever ends its current loop.
    Thing w;
    tweenX(w, 1, 1).setLoops(Tween::kForever, LoopType::Incremental);
    run(2.5f, 5);
    EXPECT_EQ(tweens.complete(&w), 1);
    EXPECT_FLOAT_EQ(w.x, 3.0f);
    EXPECT_FALSE(tweens.isTweening(&w));
}

TEST_F(ControlTest, IsTweeningCountsDelayedAndPausedTweens) {
    Thing delayed, paused, done, nothing;
    tweenX(delayed, 1, 1).setDelay(5);
    tweenX(paused, 1, 1);
    tweenX(done, 1, 0.1f);
    EXPECT_EQ(tweens.pause(&paused), 1);
    run(0.5f);
    EXPECT_TRUE(tweens.isTweening(&delayed));
    EXPECT_TRUE(tweens.isTweening(&paused));
    EXPECT_EQ(paused.x, 0.0f);
    EXPECT_FALSE(tweens.isTweening(&done));
    EXPECT_FALSE(tweens.isTweening(&nothing));
    tweens.resume(&paused);
    run(0.5f);
    EXPECT_FLOAT_EQ(paused.x, 0.5f);
}

TEST_F(ControlTest, KillByIdStopsTheWholeGroup) {
    Thing a, b, c, d;
    tweenX(a, 10, 1).setId("popup");
    Sequence& s = tweens.sequence();
    s.append(tweenX(b, 10, 1));
    s.setId("popup");
    tweenX(c, 10, 1).setId(1);
    tweenX(d, 10, 1).setId("1");
    run(0.5f);
    EXPECT_TRUE(tweens.isTweeningById("popup"));
    EXPECT_EQ(tweens.killById("popup"), 2);
    EXPECT_FALSE(tweens.isTweeningById("popup"));
    EXPECT_FALSE(tweens.isTweening(&b));
    EXPECT_EQ(tweens.killById(1), 1);
    run(0.5f);
    EXPECT_FLOAT_EQ(a.x, 5.0f);
    EXPECT_FLOAT_EQ(b.x, 5.0f);
    EXPECT_FLOAT_EQ(c.x, 5.0f);
    EXPECT_EQ(d.x, 10.0f);  // a name "1" is not the number 1
}

TEST_F(ControlTest, KillingATargetInsideASequenceStopsOnlyItsPart) {
    Thing a, b;
    int completions = 0;
    Sequence& s = tweens.sequence();
    s.append(tweenX(a, 10, 1));
    s.join(tweenX(b, 10, 1));
    s.onComplete([&] { ++completions; });
    run(0.5f);
    EXPECT_TRUE(tweens.isTweening(&a));
    EXPECT_EQ(tweens.kill(&a), 1);
    EXPECT_FALSE(tweens.isTweening(&a));
    run(0.5f);
    EXPECT_FLOAT_EQ(a.x, 5.0f);
    EXPECT_EQ(b.x, 10.0f);
    EXPECT_EQ(completions, 1);

    // With nothing left to animate the sequence ends with its parts, without completing.
    Thing c;
    Sequence& lone = tweens.sequence();
    lone.append(tweenX(c, 10, 1));
    lone.onComplete([&] { ++completions; });
    run(0.5f);
    tweens.kill(&c);
    EXPECT_FALSE(lone.isActive());
    run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(c.x, 5.0f);
}

TEST_F(ControlTest, DestroyedTargetEndsSilently) {
    Thing t, u;
    int calls = 0;
    tweenX(t, 10, 1).onComplete([&] { ++calls; }).onUpdate([&] { ++calls; });
    Sequence& s = tweens.sequence();
    s.append(tweenX(u, 10, 1));
    s.appendCallback([&] { ++calls; });
    s.onComplete([&] { ++calls; });
    run(0.5f);
    const int before = calls;
    *t.life = false;
    *u.life = false;
    EXPECT_FALSE(tweens.isTweening(&t));
    run(1.0f);
    EXPECT_EQ(calls, before);
    EXPECT_FLOAT_EQ(t.x, 5.0f);
    EXPECT_FLOAT_EQ(u.x, 5.0f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(ControlTest, LinkedTokenEndsTheTweenToo) {
    Thing t;
    auto owner = std::make_shared<bool>(true);
    int completions = 0;
    tweenX(t, 10, 1).linkTo(owner).onComplete([&] { ++completions; });
    run(0.5f);
    *owner = false;
    run(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(t.x, 5.0f);
}

TEST_F(ControlTest, CallbacksMayKillAndMakeTweens) {
    // A completion that kills its target's other tweens and starts a new one, as a chain of
    // steps does.
    Thing t;
    tweenX(t, 1, 0.5f).onComplete([&] {
        tweens.kill(&t);
        tweenX(t, 2, 0.5f);
    });
    tweenY(t, 5, 2);
    run(0.5f);
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_TRUE(tweens.isTweening(&t));
    run(0.5f);
    EXPECT_EQ(t.x, 2.0f);
    // A tween killing itself from its own update stops at once.
    Thing u;
    int updates = 0;
    tweenX(u, 10, 1).onUpdate([&] {
        ++updates;
        tweens.kill(&u);
    });
    run(0.5f);
    run(0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(u.x, 5.0f);
    // Completing kills run callbacks outside an update; what they make moves from the next one.
    Thing many[8];
    for (Thing& m : many)
        tweenX(m, 1, 1).onComplete([&] { tweenY(m, 4, 1); });
    for (Thing& m : many)
        tweens.kill(&m, true);
    run(0.5f);
    for (const Thing& m : many) {
        EXPECT_EQ(m.x, 1.0f);
        EXPECT_FLOAT_EQ(m.y, 2.0f);
    }
}

TEST_F(ControlTest, PauseAndResumeAll) {
    Thing a, b;
    tweenX(a, 10, 1);
    tweenX(b, 10, 1).setDelay(0.5f);
    tweens.pauseAll();
    run(1.0f);
    EXPECT_EQ(a.x, 0.0f);
    tweens.resumeAll();
    run(1.0f);
    EXPECT_EQ(a.x, 10.0f);
    EXPECT_FLOAT_EQ(b.x, 5.0f);
    EXPECT_EQ(tweens.killAll(), 1);
}

TEST_F(ControlTest, TweenRefReadsEmptyOnceTheTweenIsGone) {
    Thing t;
    Ref<Tween> kept = &tweenX(t, 1, 0.5f);
    run(0.25f);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isPlaying());
    run(0.5f);  // ends in this update and is dropped at its end
    EXPECT_FALSE(kept);
}

#ifdef RIVULET_ASSERTIONS
// A callback that drives the engine it runs in would change the engine's lists under its walk
// (and could free the tween that is calling back): a programming error, stopped where
// assertions are on.
TEST_F(ControlTest, UpdatingFromInsideATweensCallbackStops) {
    EXPECT_DEATH(
        {
            Thing t;
            tweenX(t, 10, 1).onComplete([this] { tweens.update(0.1f, 0.1f); });
            run(1.5f);
        },
        "the tweens updated from inside their own update");
}
#endif

}  // namespace
}  // namespace rv::test
