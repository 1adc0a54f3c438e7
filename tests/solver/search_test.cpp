// A short search finds a solution that replays to its score, the same one every time for the
// same seed. (Runs as a test program of its own: the search forks its candidates from a process
// that has started no session.)
#include <gtest/gtest.h>

#include "platform/app/input_script.h"
#include "solver/search.h"

namespace {

// The sanitizer build looks for memory faults, which a few candidates show as well as many.
#ifdef RIVULET_SANITIZED
constexpr int kCount = 10;
#else
constexpr int kCount = 30;
#endif

solver::SolveConfig shortSearch() {
    solver::SolveConfig config;
    config.level = "Level2";
    config.assetDir = RIVULET_SOURCE_ASSETS;
    config.seed = 7;
    config.count = kCount;
    config.jobs = solver::defaultJobs();
    config.progress = false;
    return config;
}

TEST(Search, AShortSearchFindsAReplayableSolutionAndGradesTheLevel) {
    const solver::SolveReport r = solver::solve(shortSearch());
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_EQ(r.candidates, kCount);
    EXPECT_FALSE(r.shape.movablePoints.empty());
    EXPECT_FALSE(r.shape.props.empty()) << "Level2 has a bubble to tap";
    EXPECT_GE(r.best.score, 1);
    EXPECT_GE(r.best.presses, 1);
    EXPECT_EQ(r.difficulty.sets[0] + r.difficulty.sets[1], kCount * 2 / 5 * 2);
    // The written file, replayed the way the level tests play it, reaches the same score and
    // opens the level-complete screen.
    EXPECT_EQ(r.replayScore, r.best.score);
    EXPECT_TRUE(r.replayScreen);
    std::string error;
    const auto script = rv::InputScript::parse(r.file, error);
    ASSERT_TRUE(script) << error;
    EXPECT_NE(r.file.find("\n# score " + std::to_string(r.best.score) + "\n"), std::string::npos);

#ifndef RIVULET_SANITIZED
    // The same seed, the same search. (Not in the sanitizer build, which looks for memory
    // faults: once is enough there.)
    const solver::SolveReport again = solver::solve(shortSearch());
    EXPECT_EQ(again.file, r.file);
#endif
}

TEST(Search, AnUnknownLevelIsAProblemNotACrash) {
    solver::SolveConfig config = shortSearch();
    config.level = "NoSuchLevel";
    const solver::SolveReport r = solver::solve(config);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find("NoSuchLevel"), std::string::npos) << r.problem;
}

}  // namespace
