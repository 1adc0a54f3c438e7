// The solutions that rivulet-solve found and stored (tests/fixtures/levels/solver/ for the
// desktop screen, solver-phone/ for an upright phone with the phone set-up), replayed headless:
// each reaches the score its "# score N" line states and opens the level-complete screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "levelflow/level_complete_ui.h"
#include "levels/level_harness.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "support/build_list.h"

namespace {

namespace fs = std::filesystem;

// The two solution folders use the same file names, so the folder alone tells a desktop solution
// from a phone one: "solver-phone" and "Level1" give levels/solver-phone/Level1.txt under the
// fixtures.
fs::path solutionFile(const std::string& folder, const std::string& level) {
    return fs::path(RIVULET_TEST_FIXTURES) / "levels" / folder / (level + ".txt");
}

// The shipped levels that have a stored solution in `folder`.
std::vector<std::string> solvedLevels(const std::string& folder) {
    // A level without a stored file is left out, so it gets no test instead of a failing one.
    std::vector<std::string> names;
    for (const std::string& path : rv::test::shippedScenes())
        if (path.rfind("Scenes/Level", 0) == 0 && fs::exists(solutionFile(folder, path.substr(7))))
            names.push_back(path.substr(7));
    return names;
}

// Takes the first line that begins with "# score " and reads the number after those 8 characters,
// so "# score 1250" gives 1250. A file that cannot be opened and one without such a line both give
// -1.
int statedScore(const fs::path& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# score ", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

// The defaults are what a replay that could not start hands back.
struct Replay {
    int score = 0;
    bool ended = false;
    bool screen = false;
    std::string problems;
};

Replay replay(const std::string& level, const fs::path& file, bool phone) {
    // Level and screen are both in the name, so the desktop and phone replays of one level keep
    // separate data.
    const fs::path data = fs::temp_directory_path() /
                          ("rivulet-solver-solution-test-" + level + (phone ? "-phone" : ""));
    const rv::Options options = level_test::levelOptions(level, phone, data);
    Replay out;
    std::string error;
    const auto script = rv::InputScript::load(file.string(), error);
    if (!script) {
        ADD_FAILURE() << error;
        return out;
    }
    rv::Session session;
    if (!session.start(options, error)) {
        ADD_FAILURE() << error;
        return out;
    }
    rv::World& world = session.world();
    // 45 seconds at 60 frames a second, 2700 frames at most. Frames count from 1 because a
    // script's frame numbers do.
    for (long f = 1; f <= 45 * 60; ++f) {
        // The frame's events go in before the step, so that the step already sees them.
        script->apply(f, world.input());
        session.step(1.0f / 60.0f);
        LevelCompleteUI* screen = world.findFirst<LevelCompleteUI>(true);
        if (screen && screen->shown()) {
            out.screen = true;
            break;
        }
    }
    // Read after the loop whether the screen opened or the time ran out, so a failing replay still
    // reports how far it got.
    if (GoalScore* goal = world.findFirst<GoalScore>()) out.score = goal->score;
    if (GoalEndTrigger* end = world.findFirst<GoalEndTrigger>()) out.ended = end->ended();
    for (const auto& line : rv::Log::lines())
        if (line.level != rv::LogLevel::Info) out.problems += line.text + "\n";
    fs::remove_all(data);
    return out;
}

// The stored solution's score must be at least the hand-made one's.
int handMadeScore(const std::string& level) {
    // A level without a hand-made solution gives -1 here, and then a replayed score of 0 or more
    // passes the comparison.
    return statedScore(fs::path(RIVULET_TEST_FIXTURES) / "levels" / (level + ".txt"));
}

class SolverSolution : public ::testing::TestWithParam<std::string> {};
// GoogleTest reports a parameterized suite that ends up with no tests as a failure. This allows
// it, for a solution folder that is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SolverSolution);
class SolverPhoneSolution : public ::testing::TestWithParam<std::string> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SolverPhoneSolution);

TEST_P(SolverSolution, ReplaysToItsScoreOnTheDesktopScreen) {
    const fs::path file = solutionFile("solver", GetParam());
    const Replay r = replay(GetParam(), file, false);
    EXPECT_EQ(r.score, statedScore(file));
    EXPECT_GE(r.score, handMadeScore(GetParam()));
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.screen) << "the level-complete screen did not open";
    // Comparing with an empty string, not just testing for one, makes a failure print the logged
    // lines.
    EXPECT_EQ(r.problems, "");
}

TEST_P(SolverPhoneSolution, ReplaysToItsScoreOnAPhone) {
    const fs::path file = solutionFile("solver-phone", GetParam());
    const Replay r = replay(GetParam(), file, true);
    EXPECT_EQ(r.score, statedScore(file));
    EXPECT_GE(r.score, handMadeScore(GetParam()));
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.screen) << "the level-complete screen did not open";
    EXPECT_EQ(r.problems, "");
}

// The level name becomes the end of the test name, as in
// Desktop/SolverSolution.ReplaysToItsScoreOnTheDesktopScreen/Level1. GoogleTest takes only
// letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Desktop, SolverSolution, ::testing::ValuesIn(solvedLevels("solver")),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Phone, SolverPhoneSolution,
                         ::testing::ValuesIn(solvedLevels("solver-phone")),
                         [](const auto& info) { return info.param; });

}  // namespace
