// Delayed calls: tied to an object or a tag, in game time or real time, never inside the call.
#include "core/helper/call_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/core_test_support.h"
#include "platform/base/log.h"
#include "platform/scene/scene_test_support.h"

namespace {

using coretest::kFrame;
using coretest::stepSeconds;
using Tavo::Core::Helper::CallTiming;

// Hands counting actions to DelayInvoke, steps a bare world through time and checks how often and
// when they ran. The fixture supplies the world, an object to tie calls to, and an action that
// records each run with the real clock. Parameter tables vary what happens to the object, which
// clock the wait follows and which delay is given. The remaining tests cover a stopped time scale,
// tags, calls made during a frame, and empty actions.
struct CallTimingTest : ::testing::Test {
    rv::World world;
    rv::SceneObject& obj = world.createObject("Caller");
    int runs = 0;
    std::optional<double> ranAtReal;  // real seconds since start when the action ran
    CallTimingTest() { rv::Log::setEcho(false); }

    // The returned closure writes into the fixture through its pointer, so it may only run while
    // the test object is alive.
    std::function<void()> action() {
        return [this] {
            ++runs;
            ranAtReal = world.time().unscaledTime;
        };
    }
};

TEST_F(CallTimingTest, AnObjectInactiveAtTheCallCancelsItForGood) {
    obj.setActive(false);
    CallTiming::DelayInvoke(action(), 1, &obj);
    world.step(kFrame);
    // The object is active again long before the 1 s is over. A check made only at the due time
    // would let the call run, so the state at the moment of the call must count too.
    obj.setActive(true);
    stepSeconds(world, 2);
    EXPECT_EQ(runs, 0);
}

// What happens to the tied object while a 1 s call waits, and whether the call runs.
struct DuringWait {
    const char* name;
    // This step happens 0.3 s into the wait and the next one at 0.6 s; a null function means
    // nothing is done at that point.
    std::function<void(rv::World&, rv::SceneObject& obj, rv::SceneObject& parent)> at03;
    std::function<void(rv::World&, rv::SceneObject& obj, rv::SceneObject& parent)> at06;
    int runs;
};

struct ObjectDuringWaitTest : CallTimingTest, ::testing::WithParamInterface<DuringWait> {};

TEST_P(ObjectDuringWaitTest, TheObjectIsCheckedWhenTheCallComesDue) {
    rv::SceneObject& parent = world.createObject("Parent");
    obj.transform().setParent(&parent.transform());
    // The reference turns empty when the object is destroyed, which tells the end of the test
    // whether it may still touch obj.
    const rv::Ref<rv::SceneObject> objRef(&obj);
    CallTiming::DelayInvoke(action(), 1, &obj);
    stepSeconds(world, 0.3);
    if (GetParam().at03) GetParam().at03(world, obj, parent);
    stepSeconds(world, 0.3);
    if (GetParam().at06) GetParam().at06(world, obj, parent);
    stepSeconds(world, 0.35);  // 0.95 s: not due yet
    EXPECT_EQ(runs, 0);
    // The waits so far are 18, 18 and 21 frames; these 6 bring the total to 63, or 1.05 s, just
    // past the due time.
    stepSeconds(world, 0.1);
    EXPECT_EQ(runs, GetParam().runs);
    // Dropped, not postponed: bringing the object back later does not run it.
    if (objRef) {
        obj.setActive(true);
        parent.setActive(true);
    }
    stepSeconds(world, 2);
    EXPECT_EQ(runs, GetParam().runs);
}

// In the last row the object goes off at 0.3 s and on again at 0.6 s, so it is active when the
// call comes due at 1 s and the action runs. A check on every frame of the wait would drop it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectDuringWaitTest,
    ::testing::Values(
        DuringWait{"Untouched", nullptr, nullptr, 1},
        DuringWait{"DestroyedHalfway", nullptr,
                   [](rv::World& w, rv::SceneObject& o, rv::SceneObject&) { w.destroy(o); }, 0},
        DuringWait{"DeactivatedHalfway", nullptr,
                   [](rv::World&, rv::SceneObject& o, rv::SceneObject&) { o.setActive(false); }, 0},
        DuringWait{"ParentDeactivated", nullptr,
                   [](rv::World&, rv::SceneObject&, rv::SceneObject& p) { p.setActive(false); }, 0},
        DuringWait{"OffAndOnAgainBeforeDue",
                   [](rv::World&, rv::SceneObject& o, rv::SceneObject&) { o.setActive(false); },
                   [](rv::World&, rv::SceneObject& o, rv::SceneObject&) { o.setActive(true); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallTimingTest, GameTimeWaitsHoldWhileTheTimeScaleIsZero) {
    // The last argument ties the wait to game time.
    CallTiming::DelayInvoke(action(), 2, &obj, true);
    stepSeconds(world, 1);
    world.time().timeScale = 0;
    // Five real seconds are more than the whole 2 s delay, so a wait on the real clock would have
    // run by now.
    stepSeconds(world, 5);
    EXPECT_EQ(runs, 0);
    world.time().timeScale = 1;
    // Game time now stands at 1 + 0.9 = 1.9 s, still short of 2; the 0.15 s that follow take it to
    // 2.05 s.
    stepSeconds(world, 0.9);
    EXPECT_EQ(runs, 0);
    stepSeconds(world, 0.15);
    EXPECT_EQ(runs, 1);
}

// The real seconds a 2 s call takes, by clock and time scale.
struct ClockCase {
    const char* name;
    bool timeScaleDependent;
    float timeScale;
    // On game time this is the 2 s delay divided by the time scale, so double speed gives 1; on
    // real time it stays 2 whatever the scale.
    double realSeconds;
};

struct ClockTest : CallTimingTest, ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, RunsAfterTheDelayOnItsClock) {
    const ClockCase& c = GetParam();
    world.step(kFrame);  // start from a running clock
    world.time().timeScale = c.timeScale;
    const double start = world.time().unscaledTime;
    CallTiming::DelayInvoke(action(), 2, &obj, c.timeScaleDependent);
    // The extra half second leaves room for the permitted lateness, so a call that comes slightly
    // late is measured below and not reported as missing.
    stepSeconds(world, c.realSeconds + 0.5);
    ASSERT_EQ(runs, 1);
    ASSERT_TRUE(ranAtReal);
    const double took = *ranAtReal - start;
    // A call may come late but not early; the small allowance covers rounding only.
    EXPECT_GE(took, c.realSeconds - 1e-6);
    // The slow segment is visited about 7 times a second: at most one interval (and the frame
    // that crosses it) late.
    const double lateness = c.timeScaleDependent ? kFrame : world.scheduler().slowInterval + kFrame;
    // For the game time row at double speed the limit is 1 + 1/60, about 1.017 real seconds.
    EXPECT_LE(took, c.realSeconds + lateness + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockTest,
                         ::testing::Values(ClockCase{"GameTime", true, 1, 2},
                                           ClockCase{"GameTimeDoubleSpeed", true, 2, 1},
                                           ClockCase{"RealTimeStopped", false, 0, 2},
                                           ClockCase{"RealTimeDoubleSpeed", false, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallTimingTest, KillingATagCancelsEveryCallUnderIt) {
    int other = 0;
    CallTiming::DelayInvoke(action(), 1, "popups");
    // This call shares the tag but waits on the other clock, so the kill has to reach both kinds
    // of wait.
    CallTiming::DelayInvoke(action(), 1.2f, "popups", false);
    CallTiming::DelayInvoke([&other] { ++other; }, 1, "music");
    stepSeconds(world, 0.5);
    // The return value is the number of calls cancelled: the two popups, not the music call.
    EXPECT_EQ(world.scheduler().killTag("popups"), 2);
    // This takes the world to 2.5 s, past the due times of 1 and 1.2 s, so a popup call that
    // survived would show up.
    stepSeconds(world, 2);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(other, 1);
}

// Delays of 0 or less, and not a number, all run at the next pass and only once.
struct ImmediateCase {
    const char* name;
    float delay;
    bool byTag;
};

struct ImmediateTest : CallTimingTest, ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(ImmediateTest, RunsAtTheNextPassNeverInsideTheCall) {
    const ImmediateCase& c = GetParam();
    world.step(kFrame);
    if (c.byTag)
        CallTiming::DelayInvoke(action(), c.delay, "now");
    else
        CallTiming::DelayInvoke(action(), c.delay, &obj);
    // The action must not run inside DelayInvoke itself, however small the delay, so callers can
    // finish their own work first.
    EXPECT_EQ(runs, 0);
    world.step(kFrame);
    EXPECT_EQ(runs, 1);
    // One more second shows that the call ended after its run and does not repeat on later passes.
    stepSeconds(world, 1);
    EXPECT_EQ(runs, 1);
}

// Comparisons with NaN are false, so a wait that ends only once the elapsed time reaches the delay
// would hang forever. The NaN rows pin down that such a call runs at the next pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImmediateTest,
    ::testing::Values(ImmediateCase{"ZeroOnObject", 0, false}, ImmediateCase{"ZeroOnTag", 0, true},
                      ImmediateCase{"NegativeOnObject", -3, false},
                      ImmediateCase{"NaNOnObject", std::numeric_limits<float>::quiet_NaN(), false},
                      ImmediateCase{"NaNOnTag", std::numeric_limits<float>::quiet_NaN(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallTimingTest, AZeroDelayAskedForDuringAFrameRunsAtThatFramesPass) {
    auto& host = obj.addComponent<rvtest::Recorder>();
    int runsInsideCall = -1;
    host.onFrameDo = [&](rvtest::Recorder&) {
        // The value -1 stands for not asked yet. Once the count is stored it is 0 or more, so
        // later frames do not ask again.
        if (runsInsideCall >= 0) return;
        CallTiming::DelayInvoke(action(), 0, &obj);
        runsInsideCall = runs;
    };
    // A single step both makes the request and carries it out: the count is 0 right after the call
    // and 1 when the frame is over.
    world.step(kFrame);
    EXPECT_EQ(runsInsideCall, 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(CallTimingTest, AnEmptyActionStillWaitsAndThenEnds) {
    world.step(kFrame);
    CallTiming::DelayInvoke({}, 0.5f, &obj);
    CallTiming::DelayInvoke(std::function<void()>{}, 0.5f, "empty");
    // Empty actions occupy the scheduler like real ones, one tied to the object and one to the
    // tag. They are still there after 0.4 s and gone after 0.6 s, on either side of the 0.5 s
    // delay.
    EXPECT_EQ(world.scheduler().runningCount(), 2);
    stepSeconds(world, 0.4);
    EXPECT_EQ(world.scheduler().runningCount(), 2);
    stepSeconds(world, 0.2);
    EXPECT_EQ(world.scheduler().runningCount(), 0);
}

}  // namespace
