// Level stepping, the once-per-level reports and the counter, on a build list made in code.
#include <algorithm>

#include "flow_fixture.h"
#include "levelflow/loader.h"
#include "platform/input/input.h"

namespace flowtest {
namespace {

using Strings = std::vector<std::string>;

// With six scenes the indices run from 0 for the loading scene to 5 for "UI". The pair {4, 1} is
// the wrap: the step after the last level goes back to 1, not on to 5 and not to 0.
TEST_F(FlowTest, NextStepsUpAndWrapsToLevelOneNeverToUI) {
    // Six scenes: loading, four levels, "UI".
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {3, 4}, {4, 1}};
    // Each pair gets a run of its own, so the scene reached in one case can't affect the next.
    for (const auto& [from, to] : cases) {
        startRun(6, from);
        loader().LoadNextLevel();
        ASSERT_TRUE(stepUntilSwitched()) << "from " << from;
        EXPECT_EQ(active(), to) << "from " << from;
    }
}

TEST_F(FlowTest, NextInTheLoadingSceneReportsNothingAndKeepsTheCounter) {
    // The third argument seeds the stored counter, so level 1's start has to be numbered 5 and the
    // stored value has to stay 5.
    startRun(4, 0, 5);
    loader().LoadNextLevel();
    ASSERT_TRUE(stepUntilSwitched());
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(reports(), Strings{"stats 1 Level_5"});  // only the new level's start
}

TEST_F(FlowTest, PreviousGoesDownToTheLoadingSceneWhichStartsLevelOneAgain) {
    startRun(4, 1);
    loader().LoadPreviousLevel();
    ASSERT_TRUE(stepUntilSwitched());
    EXPECT_EQ(active(), 0);
    // In the loading scene, Previous does nothing; its screen starts level 1 after its delay.
    loader().LoadPreviousLevel();
    // Six frames are more than a requested load takes to switch in: the progress test below sees
    // one arrive within four. Still being in scene 0 therefore shows that Previous asked for
    // nothing.
    frames(6);
    EXPECT_EQ(active(), 0);
    // The larger frame limit leaves room for the loading screen's delay. The clock check further
    // down shows that level 1 came from that timed start and not from an earlier request.
    ASSERT_TRUE(stepUntilSwitched(30));
    EXPECT_EQ(active(), 1);
    EXPECT_GE(world->time().time, 0.2);
}

TEST_F(FlowTest, CompletingRaisesStoresAndLogsTheCounterAndNumbersTheNextStart) {
    startRun(4, 1, 7);
    loader().LoadNextLevel();
    EXPECT_EQ(loader().levelCounter, 8);
    // Checked before any frame is stepped: the raised counter is saved when Next is asked for, not
    // when the next level arrives.
    EXPECT_EQ(stored(), 8);
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "LevelCounter: 8"));
    ASSERT_TRUE(stepUntilSwitched());
    EXPECT_EQ(active(), 2);
    // The completion carries the old number, 7, although the counter already stands at 8 when
    // LoadNextLevel returns. Only the start of the level that comes next carries 8. The order of
    // the lines matters, since the whole list is compared.
    EXPECT_EQ(reports(), (Strings{"stats 1 Level_7", "stats 2 Level_7", "social completedLevel 0",
                                  "stats 1 Level_8", "social startedLevel 0"}));
}

TEST_F(FlowTest, NextTwiceBeforeTheSwitchReportsOnceAndBringsTheLevelInOnce) {
    startRun(4, 1, 3);
    loader().LoadNextLevel();
    loader().LoadNextLevel();
    // Two requests raise the counter once, from 3 to 4, because the second finds the level already
    // completed.
    EXPECT_EQ(stored(), 4);
    // A fixed number of frames, not a stop at the switch, gives the "UI" scene time to arrive and
    // a stray second load time to show itself.
    frames(8);
    EXPECT_EQ(active(), 2);
    // The second request supersedes the first: one level, one "UI" beside it, one start.
    EXPECT_EQ(logCount("Scene \"Level2\" loaded"), 1);
    Strings names;
    for (const auto& s : world->loadedScenes())
        names.push_back(s->name);
    EXPECT_EQ(names, (Strings{"Level2", "UI"}));
    EXPECT_EQ(logCount("LevelCounter: "), 1);
    const Strings r = reports();
    EXPECT_EQ(std::count(r.begin(), r.end(), "stats 2 Level_3"), 1);
    EXPECT_EQ(std::count(r.begin(), r.end(), "stats 1 Level_4"), 1);
}

TEST_F(FlowTest, RetryReportsOneFailureAndLeavesTheCounterButNextStillCompletes) {
    // No frame is stepped in this test, so one loader takes all three calls. Failure and
    // completion are each reported once and do not block each other: the repeated Retry adds
    // nothing, yet Next still reports status 2 and raises the counter from 2 to 3.
    startRun(4, 1, 2);
    loader().ReloadLevel(false);
    loader().ReloadLevel(false);
    EXPECT_EQ(stored(), 2);
    loader().LoadNextLevel();
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(reports(), (Strings{"stats 1 Level_2", "stats 3 Level_2", "social failedLevel 0",
                                  "stats 2 Level_2", "social completedLevel 0"}));
}

TEST_F(FlowTest, ReloadingTheSameLevelBringsAFreshLoaderThatReportsItsStartAgain) {
    startRun(4, 2, 4);
    loader().ReloadLevel(false);
    ASSERT_TRUE(stepUntilSwitched());
    EXPECT_EQ(active(), 2);
    // loader() is asked for again after the switch, because the loader that took the Retry went
    // with its scene. failedOnce being false tells the new one from the old.
    frames(1);
    EXPECT_FALSE(loader().failedOnce);
    EXPECT_TRUE(loader().startOnce);
    // Both starts are numbered 4, since a failure leaves the counter alone.
    EXPECT_EQ(reports(), (Strings{"stats 1 Level_4", "stats 3 Level_4", "social failedLevel 0",
                                  "stats 1 Level_4", "social startedLevel 0"}));
}

TEST_F(FlowTest, ReloadAsCompletionReportsOnceAndRaisesTheCounter) {
    startRun(4, 1);
    // The argument true counts the reload as a completion, so the counter goes from 0 to 1. The
    // second call adds nothing, and the level that comes back is still level 1.
    loader().ReloadLevel(true);
    loader().ReloadLevel(true);
    EXPECT_EQ(stored(), 1);
    ASSERT_TRUE(stepUntilSwitched());
    EXPECT_EQ(active(), 1);
}

TEST_F(FlowTest, TheDebugKeysActOnTheFirstKeyDownOfTheFrame) {
    struct Case {
        std::vector<rv::Key> keys;
        int from, to;
        const char* report;  // what the key reported, or ""
    };
    // The last two rows press two keys in one frame to fix the precedence Left, Right, R. R with
    // Right from level 1 must end in level 2 with a completion (status 2), not in level 1 with a
    // failure (status 3).
    const Case cases[] = {
        {{rv::Key::Right}, 1, 2, "stats 2 Level_0"},
        {{rv::Key::Left}, 2, 1, ""},
        {{rv::Key::R}, 2, 2, "stats 3 Level_0"},
        {{rv::Key::Right, rv::Key::Left}, 2, 1, ""},              // left comes first
        {{rv::Key::R, rv::Key::Right}, 1, 2, "stats 2 Level_0"},  // then right
    };
    for (const Case& c : cases) {
        startRun(4, c.from);
        // Remembers how many reports the run's own start made, so that r[before] below is the
        // first one caused by the keys. The size check there also covers Left, which reports
        // nothing and would otherwise index past the end.
        const size_t before = reports().size();
        for (rv::Key k : c.keys)
            world->input().keyPress(k);
        frames(1);
        const Strings r = reports();
        EXPECT_EQ(r.size() > before ? r[before] : "", c.report) << c.from << " to " << c.to;
        ASSERT_TRUE(stepUntilSwitched()) << c.from << " to " << c.to;
        EXPECT_EQ(active(), c.to);
    }
}

TEST_F(FlowTest, ALevelAddsExactlyTheUISceneAndALoaderInsideItLoadsNothing) {
    startRun(4, 0);
    // Set before the load is asked for, because the "UI" scene is brought in together with the
    // level.
    list->loaderInUI = true;
    loader().LoadSpecificLevel(2);
    ASSERT_TRUE(stepUntilSwitched());
    // Twenty frames are enough for a loader inside "UI" to bring in another "UI" if it acted like
    // a level's loader. The scene list and the single log line show that it did not.
    frames(20);
    std::vector<std::string> names;
    for (const auto& s : world->loadedScenes())
        names.push_back(s->name);
    EXPECT_EQ(names, (Strings{"Level2", "UI"}));
    EXPECT_EQ(logCount("added beside the active scene"), 1);
}

TEST_F(FlowTest, ASpecificLevelOutsideTheBuildListIsAWarningAndLoadsNothing) {
    startRun(4, 1);
    // Four scenes have the indices 0 to 3, so 4 is the first one past the end.
    for (int bad : {4, -1, 99}) {
        // Cleared for each index, so a warning from the previous one can't satisfy the check.
        rv::Log::clear();
        loader().LoadSpecificLevel(bad);
        frames(6);
        EXPECT_TRUE(rv::Log::contains("LoadSpecificLevel(" + std::to_string(bad) + ")"));
        EXPECT_EQ(world->find("Loading Game Object"), nullptr);
        EXPECT_EQ(active(), 1);
    }
}

// Progress follows the latest operation, so it is not a steady climb: it reaches 1 for the level
// and drops to 0 again when the "UI" load begins. A reader must not take the first 1 as the end of
// all loading.
TEST_F(FlowTest, LoadingProgressIsOneBeforeAnyLoadAndAfterOne) {
    startRun(4, 0);
    EXPECT_EQ(Loader::GetLoadingProgress(), 1.0f);
    Loader::Load(1);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        seen.push_back(Loader::GetLoadingProgress());
    }
    // The level asked for, then read (0.9 reads as done); once it is switched in, its "UI" load
    // is the latest operation: asked for, then read.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(active(), 1);
    frames(10);  // the "UI" load, which is the latest now, finishes too
    EXPECT_EQ(Loader::GetLoadingProgress(), 1.0f);
}

TEST_F(FlowTest, TheLoaderCallbackRunsOnce) {
    startRun(4, 0);
    int calls = 0;
    // The callback holds a reference to a local, so it must not outlive this test. The first
    // LoadCallback uses it up and the second finds nothing to run.
    Loader::onLoaderCallback = [&] { ++calls; };
    Loader::LoadCallback();
    Loader::LoadCallback();
    EXPECT_EQ(calls, 1);
}

TEST_F(FlowTest, ANewRunForgetsTheLoaderAndTheLoadState) {
    startRun(4, 0);
    Loader::Load(1);
    // Two frames leave the level read but not yet switched in, so the run ends with a load under
    // way.
    frames(2);
    ASSERT_NE(LevelLoader::Instance(), nullptr);
    Loader::onLoaderCallback = [] { FAIL() << "a callback of the previous run"; };
    // The old world must be gone before the new one is made. The loader instance, the progress and
    // the callback are reached through static members, so they would carry over unless the change
    // of run cleared them.
    world.reset();
    rv::World fresh;
    EXPECT_EQ(LevelLoader::Instance(), nullptr);
    EXPECT_EQ(Loader::GetLoadingProgress(), 1.0f);
    // Runs nothing here; a callback left over from the old run would fail the test.
    Loader::LoadCallback();
}

}  // namespace
}  // namespace flowtest
