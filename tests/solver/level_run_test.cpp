// The fast run is the headless run: for the same input it ends with the same score, in the same
// frame, with the same world and the same saved files, whether it stops at the end or plays on,
// and whether it runs in this process or in a child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "platform/app/input_script.h"
#include "platform/scene/world.h"
#include "solver/level_run.h"
#include "solver/pool.h"

namespace {

namespace fs = std::filesystem;
using solver::RunResult;
using solver::RunSetup;
using solver::Setup;

// A level's recorded solution, for the desktop screen or the phone.
std::string solutionFile(const std::string& level, Setup setup = Setup::Desktop) {
    return std::string(RIVULET_TEST_FIXTURES) + "/levels/" +
           (setup == Setup::Phone ? "phone/" : "") + level + ".txt";
}

rv::InputScript solution(const std::string& level, Setup setup = Setup::Desktop) {
    std::string error;
    auto script = rv::InputScript::load(solutionFile(level, setup), error);
    EXPECT_TRUE(script) << error;
    return script ? *script : rv::InputScript();
}

RunSetup setupFor(const std::string& level, Setup setup = Setup::Desktop) {
    RunSetup run;
    run.level = level;
    run.setup = setup;
    run.assetDir = RIVULET_SOURCE_ASSETS;
    return run;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string serialise(const RunResult& r) {
    std::ostringstream out;
    out << r.started << " " << r.score << " " << r.ended << " " << r.endFrame << " " << r.particles
        << " " << r.digest << " " << r.saved.size();
    return out.str();
}

class FastRun : public ::testing::TestWithParam<std::tuple<std::string, Setup>> {};

TEST_P(FastRun, StoppingAtTheEndChangesNothingThatCounts) {
    const auto& [level, setup] = GetParam();
    const rv::InputScript script = solution(level, setup);
    RunSetup fast = setupFor(level, setup);
    const RunResult a = solver::runLevel(fast, &script);
    RunSetup full = fast;
    full.stopAtEnd = false;
    // Played on to the level-complete screen, watching the end frame's state on the way.
    long seenEnd = -1;
    const RunResult b =
        solver::runLevel(full, &script, [&](rv::World& world, long f, solver::EventLog&) {
            GoalEndTrigger* end = world.findFirst<GoalEndTrigger>();
            if (seenEnd < 0 && end && end->ended()) seenEnd = f - 1;
        });
    ASSERT_TRUE(a.started) << a.problems;
    ASSERT_TRUE(a.ended) << "the recorded solution of " << level << " does not end it";
    EXPECT_EQ(a.problems, "");
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.endFrame, b.endFrame);
    EXPECT_EQ(seenEnd, b.endFrame);
    EXPECT_GT(b.screenFrame, b.endFrame);
    EXPECT_EQ(a.frames, a.endFrame);
    // Stopped at the end frame, the full run's state is the fast run's.
    RunSetup cut = full;
    cut.seconds = static_cast<float>(a.endFrame) / 60.0f;
    const RunResult c = solver::runLevel(cut, &script);
    EXPECT_EQ(c.frames, a.endFrame);
    EXPECT_EQ(c.digest, a.digest);
    EXPECT_EQ(c.saved, a.saved);
    {
        // Named again for the lambda: clang 14 cannot capture a structured binding.
        const int expected = [&file = level, &set = setup] {
            std::ifstream in(solutionFile(file, set));
            for (std::string line; std::getline(in, line);)
                if (line.rfind("# score ", 0) == 0) return std::atoi(line.c_str() + 8);
            return -1;
        }();
        EXPECT_EQ(a.score, expected);
    }
}

TEST_P(FastRun, TheProgramSavesTheSameFilesForTheSameInput) {
    // `rivulet --headless` with the same input, for as many frames as the fast run played.
    const auto& [level, setup] = GetParam();
    const rv::InputScript script = solution(level, setup);
    const RunResult a = solver::runLevel(setupFor(level, setup), &script);
    ASSERT_TRUE(a.ended);
    const fs::path data = fs::temp_directory_path() / ("rivulet-fast-run-test-" + level);
    fs::remove_all(data);
    std::ostringstream command;
    command << "'" << RIVULET_BINARY << "' --headless --assets '" << RIVULET_SOURCE_ASSETS
            << "' --start " << solver::buildIndexOf(RIVULET_SOURCE_ASSETS, level) << " --input '"
            << solutionFile(level, setup) << "'"
            << " --frames " << a.endFrame << " --data-dir '" << data.string() << "'";
    if (setup == Setup::Phone)
        command << " --size 390x844 --override Settings/GameSettings:mobileBuild=true";
    command << " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.str().c_str()), 0) << command.str();
    std::vector<std::pair<std::string, std::string>> saved;
    for (const auto& entry : fs::directory_iterator(data))
        saved.emplace_back(entry.path().filename().string(), readAll(entry.path()));
    std::sort(saved.begin(), saved.end());
    fs::remove_all(data);
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(saved, a.saved);
}

INSTANTIATE_TEST_SUITE_P(Levels, FastRun,
                         ::testing::Values(std::make_tuple("Level5", Setup::Desktop),
                                           std::make_tuple("Level5", Setup::Phone)),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    solver::setupName(std::get<1>(info.param));
                         });

TEST(FastRunChildren, ARunInAChildEndsAsTheSameRunHere) {
    // Candidates run in child processes; what they report must be what the run gives anywhere.
    const rv::InputScript script = solution("Level5");
    const RunSetup run = setupFor("Level5");
    const auto results =
        solver::runInChildren(3, 3, [&](int) { return serialise(solver::runLevel(run, &script)); });
    const std::string here = serialise(solver::runLevel(run, &script));
    for (const auto& r : results) {
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, here);
    }
}

TEST(FastRunChildren, ACrashedChildIsAFailedTaskNotAFailedPool) {
    const auto results = solver::runInChildren(4, 2, [](int i) {
        if (i == 2) std::abort();
        return std::to_string(i * i);
    });
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], "0");
    EXPECT_EQ(results[1], "1");
    EXPECT_FALSE(results[2]);
    EXPECT_EQ(results[3], "9");
}

TEST(FastRunSetup, ARetryMidRunPlaysOnInTheReloadedLevel) {
    // R reloads the level (as the retry button does): the old goal goes, the run goes on.
    std::string error;
    const auto script = rv::InputScript::parse("60 key R\n", error);
    ASSERT_TRUE(script) << error;
    RunSetup run = setupFor("Level5");
    run.seconds = 4.0f;
    const RunResult r = solver::runLevel(run, &*script);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.frames, 240);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.problems, "");
}

TEST(FastRunSetup, AnUnknownLevelIsAClearProblem) {
    const RunResult r = solver::runLevel(setupFor("Level99"), nullptr);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.problems.find("Scenes/Level99"), std::string::npos) << r.problems;
}

}  // namespace
