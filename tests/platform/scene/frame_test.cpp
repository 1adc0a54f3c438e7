// The frame's semantics: the order of a component's moments, first frames, destruction at the
// end of the frame, calls by name, fixed steps and the time scale.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "scene_test_support.h"

using rvtest::Recorder;

namespace {

// Steps a world by hand and checks which component moments ran, and in what order, mostly through
// a journal of "label:moment" lines that Recorder components write. Tests that need only a count
// or a special reaction define a small component of their own. Time moves only when step() is
// called, so each test picks step lengths that do or do not reach the 0.02 s fixed physics step.
// Some changes show at once, such as enabling and disabling, while destruction waits for the end
// of a frame. The last tests check that misuse stops the program.
struct FrameTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the world, whose end still notes moments
    rv::World world;
    FrameTest() { rv::Log::setEcho(false); }
    // On an active object, creation is over before the journal is attached, so the list starts
    // with "added". On an inactive one, "create" and "enable" still lie ahead and appear after it.
    Recorder& recorder(rv::SceneObject& o, const std::string& label) {
        Recorder& r = o.addComponent<Recorder>();
        r.journal = &journal;
        r.label = label;
        r.note("added");  // the moments that follow show what ran inside addComponent
        return r;
    }
};

TEST_F(FrameTest, MomentsRunInOrderAndFirstFrameComesBeforeFrame) {
    rv::SceneObject& o = world.createObject("A");
    Recorder& r = o.addComponent<Recorder>();  // created inside the call: no journal yet
    r.journal = &journal;
    r.label = "a";
    EXPECT_TRUE(r.created());
    world.step(0.02f);
    world.step(0.02f);
    // The object is first made inactive and then destroyed, yet "disable" is expected once. The
    // step that follows gives it no frame and only carries out the destruction.
    o.setActive(false);
    world.destroy(o);
    world.step(0.02f);
    const std::vector<std::string> expected = {"a:first", "a:physics", "a:frame",  "a:physics",
                                               "a:frame", "a:disable", "a:destroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameTest, CreationWaitsForTheObjectToBecomeActive) {
    rv::SceneObject& parent = world.createObject("P");
    rv::SceneObject& child = world.createObject("C");
    child.transform().setParent(&parent.transform());
    parent.setActive(false);
    Recorder& r = recorder(child, "c");
    EXPECT_FALSE(r.created());
    // Two steps of 0.005 s stay below the fixed step of 0.02 s, so no "physics" entry comes
    // between "first" and "frame" in the checks below.
    world.step(0.005f);
    EXPECT_EQ(journal, std::vector<std::string>{"c:added"});
    // Activating the parent creates and enables the child's component inside this call, before any
    // further step.
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:added", "c:create", "c:enable"}));
    world.step(0.005f);
    EXPECT_EQ(journal.back(), "c:frame");
    EXPECT_EQ(journal[journal.size() - 2], "c:first");
}

TEST_F(FrameTest, DisabledComponentGetsNoFramesAndStartsWhenEnabled) {
    rv::SceneObject& o = world.createObject("A");
    Recorder& r = recorder(o, "a");
    // Creation has already happened on this active object, so disabling is noted, but the first
    // frame is still owed and comes only after enabling.
    r.setEnabled(false);
    world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:added", "a:disable"}));
    r.setEnabled(true);
    world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:added", "a:disable", "a:enable", "a:first",
                                                 "a:physics", "a:frame"}));
}

TEST_F(FrameTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
    rv::SceneObject& parent = world.createObject("P");
    rv::SceneObject& child = world.createObject("C");
    child.transform().setParent(&parent.transform());
    recorder(child, "c");
    rv::Ref<rv::SceneObject> childRef(&child);
    // The killer sits on an object outside the doomed subtree, so its own frame is not part of
    // what is being destroyed.
    Recorder& killer = recorder(world.createObject("K"), "k");
    bool stillThereInFrame = false;
    killer.onFrameDo = [&](Recorder&) {
        if (!childRef) return;
        world.destroy(parent);
        stillThereInFrame = childRef && world.find("C") == nullptr && child.destroyPending();
    };
    world.step(0.016f);
    EXPECT_TRUE(stillThereInFrame);  // still in memory, marked, not found by name
    EXPECT_FALSE(childRef);          // gone once the frame ended
    EXPECT_EQ(journal.back(), "c:destroy");
    EXPECT_EQ(world.find("P"), nullptr);
}

TEST_F(FrameTest, DeactivationReachesEveryChildEvenWhenAMomentMovesOneAway) {
    // A child that leaves its parent from inside its onDisable must not make its siblings miss
    // theirs (pools take copies back this way).
    struct Leaver : rv::Component {
        rv::Transform* newParent = nullptr;
        void onDisable() override { transform().setParent(newParent, true); }
    };
    rv::SceneObject& tray = world.createObject("Tray");
    rv::SceneObject& elsewhere = world.createObject("Elsewhere");
    // The new parent is inactive too, so moving there in the middle of the deactivation does not
    // make First active again.
    elsewhere.setActive(false);
    rv::SceneObject& first = world.createObject("First");
    rv::SceneObject& second = world.createObject("Second");
    rv::SceneObject& third = world.createObject("Third");
    // First is the earliest child, so when it leaves, the others move up in the list of children
    // while the tray is still being deactivated. A plain walk by index would then skip Second.
    for (rv::SceneObject* o : {&first, &second, &third})
        o->transform().setParent(&tray.transform());
    first.addComponent<Leaver>().newParent = &elsewhere.transform();
    recorder(second, "second");
    recorder(third, "third");
    // Drops the "added" entries, leaving only what the deactivation itself causes.
    journal.clear();
    tray.setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"second:disable", "third:disable"}));
    EXPECT_EQ(first.transform().parent(), &elsewhere.transform());
}

TEST_F(FrameTest, FixedStepsFollowTheAccumulatorAndStopAtTimeScaleZero) {
    int steps = 0;
    struct Counter : rv::Component {
        int* steps = nullptr;
        void onPhysicsStep() override { ++*steps; }
    };
    world.createObject("A").addComponent<Counter>().steps = &steps;
    world.step(0.0f);  // the first frame starts it
    EXPECT_EQ(steps, 0);
    for (int i = 0; i < 60; ++i)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
    world.time().timeScale = 0;
    // Taken while the scale is already zero, to show that sixty more frames leave game time
    // exactly where it was.
    const double gameTime = world.time().time;
    for (int i = 0; i < 60; ++i)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(steps, 50);
    EXPECT_DOUBLE_EQ(world.time().time, gameTime);
    // Unscaled time counts both groups of sixty frames, one second running and one stopped. The
    // tolerance covers the rounding of 1/60.
    EXPECT_NEAR(world.time().unscaledTime, 2.0, 1e-4);
    world.time().timeScale = 2;
    for (int i = 0; i < 30; ++i)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(steps, 100);  // half a real second at double speed
}

TEST_F(FrameTest, ALongStallRunsACappedNumberOfSteps) {
    int steps = 0;
    struct Counter : rv::Component {
        int* steps = nullptr;
        void onPhysicsStep() override { ++*steps; }
    };
    world.createObject("A").addComponent<Counter>().steps = &steps;
    world.step(0.0f);
    // Five seconds would hold 250 steps of 0.02 s, so the cap has to cut in. The short frame after
    // it then adds a single step, where a kept backlog would add more.
    world.step(5.0f);
    EXPECT_EQ(steps, world.time().maximumStepsPerFrame);
    world.step(0.02f);
    EXPECT_EQ(steps, world.time().maximumStepsPerFrame + 1);  // the backlog was dropped
}

// Registers its methods under names in the constructor, so they can be called by name as soon as
// the component exists. "Hide" also notes the frame count when it runs, which lets a test tell in
// which frame that was.
struct Caller : rv::Component {
    std::vector<std::string> calls;
    Caller() {
        exposeMethod("Hide", [this] {
            calls.push_back("Hide:" + std::to_string(world().time().frameCount));
        });
        exposeMethod("Show", [this] { calls.push_back("Show"); });
    }
};

TEST_F(FrameTest, CallsByNameRunAfterTheirDelayInGameTime) {
    Caller& c = world.createObject("A").addComponent<Caller>();
    c.callLater("Hide", 0.1f);
    c.callLater("Show", 0.0f);
    EXPECT_TRUE(c.calls.empty());  // never inside the call
    EXPECT_TRUE(c.isCallPending("Hide"));
    world.step(0.05f);
    // "Show" had no delay and still waited for this step; "Hide" has 0.05 s of its 0.1 s left.
    EXPECT_EQ(c.calls, std::vector<std::string>{"Show"});
    world.step(0.05f);
    world.step(0.05f);
    // Comparing the whole list also shows that neither call ran twice.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"Show", "Hide:2"}));
    EXPECT_FALSE(c.isCallPending("Hide"));
}

TEST_F(FrameTest, CancellingDropsEveryPendingCallAndUnknownNamesWarn) {
    Caller& c = world.createObject("A").addComponent<Caller>();
    c.callLater("Hide", 0.1f);
    c.callLater("Show", 0.2f);
    // Called without a name, this drops both waiting calls. The unknown name is asked for
    // afterwards, so the cancelling cannot be what removes it.
    c.cancelCallsLater();
    c.callLater("NoSuchMethod", 0.0f);
    rvtest::stepFrames(world, 30);
    EXPECT_TRUE(c.calls.empty());
    EXPECT_TRUE(rv::Log::contains("no method named \"NoSuchMethod\""));
}

TEST_F(FrameTest, CallsOfADestroyedComponentNeverRun) {
    struct Counting : rv::Component {
        int* runs = nullptr;
        Counting() {
            exposeMethod("Run", [this] { ++*runs; });
        }
    };
    // The counter lives outside the component, so it can still be read once the component is gone.
    int runs = 0;
    Counting& c = world.createObject("A").addComponent<Counting>();
    c.runs = &runs;
    c.callLater("Run", 0.1f);
    // The call is still waiting at this point; destroying its owner has to drop it, as the frames
    // that follow would otherwise run it.
    world.destroy(c.object());
    rvtest::stepFrames(world, 20);
    EXPECT_EQ(runs, 0);
}

TEST_F(FrameTest, AFailingMomentIsLoggedAndTheFrameGoesOn) {
    struct Thrower : rv::Component {
        void onFrame() override { throw std::runtime_error("boom"); }
    };
    world.createObject("Bad").addComponent<Thrower>();
    Recorder& r = recorder(world.createObject("Good"), "g");
    // One step covers both objects. The exception must end up in the log with the moment and the
    // object's name, and must not keep "Good" from its own frame.
    world.step(0.016f);
    EXPECT_TRUE(rv::Log::contains("onFrame of Bad"));
    EXPECT_EQ(journal.back(), "g:frame");
    (void)r;
}

// Misusing the frame is a programming error: where assertions are on, it stops the program at
// once, naming the misuse, rather than running on in a frame whose order is broken.
#ifdef RIVULET_ASSERTIONS
struct StepsTheWorld : rv::Component {
  protected:
    // Calls step() again while the outer step() is still running its physics, which is the misuse
    // the test below provokes.
    void onPhysicsStep() override { world().step(0.02f); }
};

TEST(FrameMisuseDeathTest, AFrameSteppedFromInsideAPhysicsStepStops) {
    // GoogleTest runs this block in a child process and looks for the text in its error output.
    // The world is built inside the block, so the stop ends only that child.
    EXPECT_DEATH(
        {
            rv::Log::setEcho(false);
            rv::World world;
            world.createObject("Stepper").addComponent<StepsTheWorld>();
            world.step(0.02f);
            world.step(0.02f);
        },
        "a frame stepped from inside a physics step");
}

TEST(FrameMisuseDeathTest, ClosingABatchThatWasNeverOpenedStops) {
    // The first endBatch() matches the beginBatch(); only the second has nothing left to close.
    EXPECT_DEATH(
        {
            rv::World world;
            world.beginBatch();
            world.endBatch();
            world.endBatch();
        },
        "endBatch without its beginBatch");
}
#endif

}  // namespace
