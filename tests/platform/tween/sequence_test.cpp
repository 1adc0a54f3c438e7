// Sequences: where appended, joined and inserted parts play, and how the whole loops and eases.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "tween_fixture.h"

namespace rv::test {
namespace {

// Builds sequences from x and y tweens of a Thing, advances the engine by known amounts and
// compares the values with positions worked out by hand. The engine comes from the fixture and
// makes both the sequences and their parts. Parts are added before the first run, because a
// sequence that has started refuses changes, as the last test shows. Time accumulates within a
// test, so each expectation depends on the runs before it.
class SequenceTest : public TweenTest {
  protected:
    // Linear parts keep the expected values plain proportions of elapsed time.
    SequenceTest() { tweens.setDefaultEase(Ease::Linear); }
};

TEST_F(SequenceTest, AppendPlaysAfterAndJoinPlaysAlongside) {
    Thing t;
    int completions = 0;
    Sequence& s = tweens.sequence();
    s.append(tweenX(t, 10, 1));
    s.append(tweenX(t, 20, 2));  // from 1 s, starting where the first left x
    s.join(tweenY(t, 5, 1));     // from 1 s too
    s.onComplete([&] { ++completions; });
    // 1 s + 2 s; the joined part ends at 2 s, inside the second part, and adds nothing.
    EXPECT_FLOAT_EQ(s.duration(), 3.0f);

    // At 1.5 s the second x part is a quarter through, 10 + 10 * 0.25 = 12.5, and y is halfway to
    // 5.
    const struct {
        float at, x, y;
    } expected[] = {{0.5f, 5, 0}, {1.5f, 12.5f, 2.5f}, {2.5f, 17.5f, 5}, {3.0f, 20, 5}};
    float now = 0;
    for (const auto& e : expected) {
        run(e.at - now, 4);
        now = e.at;
        EXPECT_FLOAT_EQ(t.x, e.x) << "at " << e.at;
        EXPECT_FLOAT_EQ(t.y, e.y) << "at " << e.at;
    }
    // Running past the end shows that completion fires once and that the engine lets the sequence
    // go.
    run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceTest, JoinedPartsOrderThemselvesByTheirOwnDelays) {
    // Grow, hold, then shrink from whatever size the grow left.
    Thing t;
    Sequence& s = tweens.sequence();
    s.append(tweenX(t, 1, 0.5f));
    // Plays from 1.0 to 1.5 s. Its start value is read when it begins, not when it is made: x is 0
    // at creation but 1 by then, so 1.25 s shows 0.5.
    s.join(tweenX(t, 0, 0.5f).setDelay(1.0f));
    run(0.25f);
    EXPECT_FLOAT_EQ(t.x, 0.5f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 1.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 0.5f);
    run(0.25f);
    EXPECT_EQ(t.x, 0.0f);
}

TEST_F(SequenceTest, InsertIntervalsAndCallbacks) {
    Thing t;
    std::string log;
    Sequence& s = tweens.sequence();
    s.appendCallback([&] { log += "start "; });
    s.appendInterval(1.0f);
    s.append(tweenX(t, 4, 1));
    s.appendCallback([&] { log += "moved "; });
    // Placed by absolute time, from 0.5 to 1.0 s, during the interval. Inserting does not move the
    // end, so the duration stays 2 s.
    s.insert(0.5f, tweenY(t, 2, 0.5f));
    s.insertCallback(0.25f, [&] { log += "quarter "; });
    EXPECT_FLOAT_EQ(s.duration(), 2.0f);
    run(0.5f, 2);
    EXPECT_EQ(log, "start quarter ");
    EXPECT_EQ(t.x, 0.0f);
    run(0.5f, 2);
    EXPECT_EQ(t.y, 2.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 2.0f);
    EXPECT_EQ(log, "start quarter ");
    run(0.5f);
    EXPECT_EQ(log, "start quarter moved ");
}

TEST_F(SequenceTest, DelayEaseAndCompletionApplyToTheWhole) {
    Thing t;
    int completions = 0;
    Sequence& s = tweens.sequence();
    s.append(tweenX(t, 10, 1));
    // The ease bends the time of the whole: halfway, InQuad gives 0.25, so the linear part stands
    // at a quarter of 10.
    s.setDelay(0.5f).setEase(Ease::InQuad).onComplete([&] { ++completions; });
    run(0.5f);
    EXPECT_EQ(t.x, 0.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 2.5f);  // InQuad of the timeline at its middle
    run(0.5f);
    EXPECT_EQ(t.x, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, RestartingLoopsPlayFromTheBeginningEachTime) {
    // There and back again, then a rest, for ever: each loop starts from the original value.
    Thing t;
    t.x = 1;
    int rests = 0;
    Sequence& s = tweens.sequence();
    s.append(tweenX(t, 3, 0.75f).setRelative());
    s.append(tweenX(t, -3, 1.5f).setRelative());
    // A relative move by 0 holds x for 0.75 s, which makes each loop 3 s long.
    s.append(tweenX(t, 0, 0.75f).setRelative());
    s.appendCallback([&] { ++rests; });
    s.setLoops(Tween::kForever);
    for (int loop = 0; loop < 3; ++loop) {
        run(0.375f);
        EXPECT_FLOAT_EQ(t.x, 2.5f) << "loop " << loop;
        run(0.375f);
        EXPECT_FLOAT_EQ(t.x, 4.0f) << "loop " << loop;
        run(1.5f, 3);
        EXPECT_FLOAT_EQ(t.x, 1.0f) << "loop " << loop;
        run(0.75f);
    }
    // The callback sits at the very end of the loop, so the third call comes as the third loop
    // finishes.
    EXPECT_EQ(rests, 3);
    EXPECT_TRUE(tweens.isTweening(&t));
}

TEST_F(SequenceTest, RestartShowsTheFirstStartValueDuringALeadingPause) {
    Thing t;
    Sequence& s = tweens.sequence();
    s.appendInterval(1);
    s.append(tweenX(t, 10, 1));
    s.append(tweenX(t, 20, 1));
    s.setLoops(2);
    run(2.75f, 11);
    EXPECT_FLOAT_EQ(t.x, 17.5f);
    // Now at 3.5 s, half a second into the second loop's pause. x must already be back at 0
    // instead of keeping the 20 that the first loop ended on.
    run(0.75f, 3);
    EXPECT_EQ(t.x, 0.0f);
    run(2.5f, 10);
    EXPECT_EQ(t.x, 20.0f);
}

TEST_F(SequenceTest, IncrementalLoopsContinueEveryPart) {
    Thing t;
    Sequence& s = tweens.sequence();
    s.append(tweenX(t, 2, 1));
    s.append(tweenX(t, 3, 1));
    // Each loop shifts both parts by the 3 gained over a whole loop: the second runs 3 to 5 to 6,
    // the third 6 to 8 to 9.
    s.setLoops(3, LoopType::Incremental);
    run(2.0f, 4);
    EXPECT_FLOAT_EQ(t.x, 3.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(t.x, 4.0f);
    run(3.5f, 7);
    EXPECT_FLOAT_EQ(t.x, 9.0f);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackToTheStart) {
    Thing t;
    Sequence& s = tweens.sequence();
    s.append(tweenX(t, 2, 1));
    s.append(tweenY(t, 4, 1));
    s.setLoops(2, LoopType::Yoyo);
    // Time runs backwards after 2 s, so 2.5 s shows the timeline at 1.5 s: x finished, y halfway.
    run(2.5f, 10);  // a quarter into the way back
    EXPECT_FLOAT_EQ(t.x, 2.0f);
    EXPECT_FLOAT_EQ(t.y, 2.0f);
    run(1.0f, 4);
    EXPECT_FLOAT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.y, 0.0f);
    run(0.5f, 2);
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_EQ(t.y, 0.0f);
}

TEST_F(SequenceTest, NestedSequencesPlayInTheirSlot) {
    Thing t;
    Sequence& inner = tweens.sequence();
    inner.append(tweenY(t, 1, 0.5f));
    inner.append(tweenY(t, 0, 0.5f));
    inner.setLoops(2);
    Sequence& outer = tweens.sequence();
    outer.append(tweenX(t, 1, 1));
    outer.append(inner);
    // 1 s for x plus two inner loops of 1 s each.
    EXPECT_FLOAT_EQ(outer.duration(), 3.0f);
    // Only the outer sequence counts as active; nested parts are not counted separately.
    EXPECT_EQ(tweens.activeCount(), 1);
    run(1.25f, 5);
    EXPECT_FLOAT_EQ(t.y, 0.5f);
    run(1.0f, 4);
    EXPECT_FLOAT_EQ(t.y, 0.5f);  // second loop of the inner sequence, rising again
    run(1.0f);
    EXPECT_EQ(t.y, 0.0f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(SequenceTest, CannotChangeOnceStarted) {
    // The refusals below are logged on purpose. Echo is a static setting, so it is turned back on
    // at the end; the EXPECT checks do not return early and cannot skip that.
    Log::setEcho(false);
    Thing t;
    Sequence& s = tweens.sequence();
    s.append(tweenX(t, 1, 1));
    run(0.1f);
    ValueTween<float>& late = tweenY(t, 1, 1);
    s.append(late);
    // The refused tween stays outside the sequence, whose length is unchanged.
    EXPECT_FALSE(late.isNested());
    EXPECT_FLOAT_EQ(s.duration(), 1.0f);
    EXPECT_TRUE(Log::contains("cannot change once it has started"));
    // A tween cannot go into a second sequence either.
    Sequence& other = tweens.sequence();
    Sequence& third = tweens.sequence();
    ValueTween<float>& shared = tweenX(t, 2, 1);
    other.append(shared);
    third.append(shared);
    EXPECT_EQ(other.size(), 1);
    EXPECT_EQ(third.size(), 0);
    Log::setEcho(true);
}

}  // namespace
}  // namespace rv::test
