// Routines: waits in game time, real time and frames; ties to objects and owners; tags.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "scene_test_support.h"

namespace {

// Counts before it waits, so the total is one plus the number of waits that have ended. The
// pointer is used again after each wait, so the int must outlive the last step that can resume the
// routine.
rv::Routine countEvery(int* count, float seconds) {
    for (;;) {
        ++*count;
        co_await rv::waitSeconds(seconds);
    }
}

// Writes only once the wait is over; a caller that starts from 0 can tell from a remaining 0 that
// the routine never resumed.
rv::Routine afterFrames(long* frameSeen, rv::World* w, int frames) {
    co_await rv::waitFrames(frames);
    *frameSeen = w->time().frameCount;
}

struct RoutineTest : ::testing::Test {
    rv::World world;
    RoutineTest() { rv::Log::setEcho(false); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitsFollowGameTime) {
    int count = 0;
    // start runs the body up to its first co_await, so the first count is there before any step.
    world.scheduler().start(countEvery(&count, 0.5f));
    EXPECT_EQ(count, 1);
    rvtest::stepFrames(world, 29, 1.0f / 60.0f);  // 0.483 s
    EXPECT_EQ(count, 1);
    // This makes 31 frames or 0.517 s, clearly past the 0.5 s wait and not dependent on rounding
    // at exactly 30 frames.
    rvtest::stepFrames(world, 2, 1.0f / 60.0f);
    EXPECT_EQ(count, 2);
    world.time().timeScale = 0;
    // The 120 frames are 2 s of real time, enough for several more counts if the wait did not
    // follow the scaled game time.
    rvtest::stepFrames(world, 120);
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, ComponentRoutinesResumeOnALaterFrameAndEndWithTheirObject) {
    struct Host : rv::Component {};
    rv::SceneObject& o = world.createObject("Host");
    Host& h = o.addComponent<Host>();
    int count = 0;
    world.step(0.016f);
    // A zero wait started during a frame never resumes within that frame.
    h.startRoutine(countEvery(&count, 0.0f));
    EXPECT_EQ(count, 1);
    world.step(0.016f);
    EXPECT_EQ(count, 2);
    world.step(0.016f);
    EXPECT_EQ(count, 3);
    o.setActive(false);  // deactivating the object ends its routines
    rvtest::stepFrames(world, 3);
    EXPECT_EQ(count, 3);
    // Activating the object again does not revive the routine: it was ended, not paused.
    o.setActive(true);
    rvtest::stepFrames(world, 3);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, FrameWaitsCountPasses) {
    long seen = 0;
    world.step(0.016f);  // frame 1
    world.scheduler().start(afterFrames(&seen, &world, 3));
    // The wait ends in frame 4, while the steps go on to frame 6, so a late resume would show as 5
    // or 6.
    rvtest::stepFrames(world, 5);
    EXPECT_EQ(seen, 4);  // passes of frames 2, 3, 4
}

TEST_F(RoutineTest, TiesEndRoutinesOfGoneOrInactiveObjects) {
    rv::SceneObject& o = world.createObject("Tie");
    int count = 0;
    rv::RoutineOptions tied;
    tied.tiedTo.reset(&o);
    world.scheduler().start(countEvery(&count, 0.1f), tied);
    EXPECT_EQ(count, 1);
    o.setActive(false);
    // The 12 frames cover 0.2 s, twice the wait, so a routine still alive would have counted
    // again.
    rvtest::stepFrames(world, 12);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(world.scheduler().runningCount(), 0);

    int refused = 0;
    // With its object already inactive the routine is refused before its first step, so not even
    // the count that normally happens inside start takes place.
    world.scheduler().start(countEvery(&refused, 0.1f), tied);  // inactive at the start
    EXPECT_EQ(refused, 0);
}

TEST_F(RoutineTest, KillingATagEndsAllOfItsRoutines) {
    int a = 0, b = 0, c = 0;
    rv::RoutineOptions tagged;
    tagged.tag = "popups";
    world.scheduler().start(countEvery(&a, 0.1f), tagged);
    world.scheduler().start(countEvery(&b, 0.1f), tagged);
    world.scheduler().start(countEvery(&c, 0.1f));
    // killTag returns how many routines it ended; the untagged third one is not among them.
    EXPECT_EQ(world.scheduler().killTag("popups"), 2);
    rvtest::stepFrames(world, 12);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Two waits of 0.1 s fill the 12 frames exactly, so rounding decides whether the second one
    // ends in time; the check asks only for more than one count.
    EXPECT_GT(c, 1);
}

TEST_F(RoutineTest, TheSlowSegmentRunsOnRealTimeAtMostEverySlowInterval) {
    int count = 0;
    rv::RoutineOptions slow;
    slow.segment = rv::Segment::Slow;
    world.time().timeScale = 0;  // real time goes on
    world.scheduler().start(countEvery(&count, 1.0f), slow);
    rvtest::stepFrames(world, 60);  // exactly 1 s
    EXPECT_EQ(count, 1);
    // Now 69 frames or 1.15 s have passed: the first 1 s wait is over, the second cannot be.
    rvtest::stepFrames(world, 9);  // up to one slow interval later
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, AFailingRoutineIsStoppedWithAWarning) {
    auto failing = []() -> rv::Routine {
        // Waiting first moves the throw out of start and into a later world.step.
        co_await rv::nextFrame();
        throw std::runtime_error("broken routine");
    };
    world.scheduler().start(failing());
    rvtest::stepFrames(world, 2);
    // The exception does not leave world.step; its text goes to the log and the routine is
    // removed.
    EXPECT_TRUE(rv::Log::contains("broken routine"));
    EXPECT_EQ(world.scheduler().runningCount(), 0);
}

}  // namespace
