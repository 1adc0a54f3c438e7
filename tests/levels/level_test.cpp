// Every shipped level is a puzzle: its recorded solution, replayed headless, fills the glass and
// ends the level; doing nothing does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/game_types.h"
#include "goal/glass_faces.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "levelflow/level_complete_ui.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/scene/reflection.h"

namespace {

struct Outcome {
    int score = 0;
    bool ended = false;   // the end countdown ran out and measuring began
    bool screen = false;  // the level-complete screen opened
    int particles = 0;    // water made by the level
    float markSwell = 0;  // how far the meter's marks ended from their own scale
    float glassPush = 0;  // the glass's punch, and the furthest its scale was seen from its own
    float glassFurthest = 0;
    float glassSwell = 0;  // how far the glass's scale ended from its own
    std::string problems;  // warnings and errors logged
};

// The levels of the build list ("Scenes/LevelN"), each with its recorded solution.
std::vector<std::string> buildList() {
    std::vector<std::string> paths;
    std::ifstream in(std::string(RIVULET_SOURCE_ASSETS) + "/build.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_object() || !list.contains("scenes")) return paths;
    for (const auto& scene : list["scenes"])
        paths.push_back(scene.is_string() ? scene.get<std::string>() : "");
    return paths;
}

std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    for (const std::string& path : buildList())
        if (path.rfind("Scenes/Level", 0) == 0) names.push_back(path.substr(7));
    return names;
}

// The score a level's recorded solution reaches, from its "# score N" line (-1 when it has none).
int expectedScore(const std::string& level) {
    std::ifstream in(std::string(RIVULET_TEST_FIXTURES) + "/levels/" + level + ".txt");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# score ", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

int buildIndexOf(const std::string& level) {
    const std::vector<std::string> paths = buildList();
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == "Scenes/" + level) return static_cast<int>(i);
    return -1;
}

Outcome play(const std::string& level, bool withSolution, float seconds, bool phone = false) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    rv::Log::clear();
    rv::Options options;
    options.headless = true;
    options.assetDir = RIVULET_SOURCE_ASSETS;
    options.start = buildIndexOf(level);
    if (phone) {
        options.width = 390;
        options.height = 844;
        options.overrides.push_back({"Settings/GameSettings", "mobileBuild", "true"});
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("rivulet-level-test-" + level);
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    std::optional<rv::InputScript> script;
    if (withSolution) {
        std::string error;
        script = rv::InputScript::load(
            std::string(RIVULET_TEST_FIXTURES) + "/levels/" + level + ".txt", error);
        EXPECT_TRUE(script) << error;
    }
    rv::Session session;
    std::string error;
    Outcome out;
    if (!session.start(options, error)) {
        ADD_FAILURE() << error;
        return out;
    }
    rv::World& world = session.world();
    const long frames = static_cast<long>(seconds * 60);
    // The meter's marks, each with the scale it was made with.
    std::vector<std::pair<rv::Transform*, rv::Vec3>> marks;
    GlassFaces* glass = nullptr;
    rv::Vec3 glassScale{0, 0, 0};
    for (long f = 1; f <= frames; ++f) {
        if (script) script->apply(f, world.input());
        session.step(1.0f / 60.0f);
        if (f == 1)
            if (GoalScore* goal = world.findFirst<GoalScore>())
                if (rv::Transform* row = goal->transform().find("Meter/Marks"))
                    for (int i = 0; i < row->childCount(); ++i)
                        marks.emplace_back(row->child(i), row->child(i)->localScale());
        if (f == 1 && (glass = world.findFirst<GlassFaces>())) {
            glassScale = glass->transform().localScale();
            out.glassPush = glm::length(glass->punchForce);
        }
        if (glass)
            out.glassFurthest = std::max(out.glassFurthest,
                                         glm::length(glass->transform().localScale() - glassScale));
        LevelCompleteUI* screen = world.findFirst<LevelCompleteUI>(true);
        if (screen && screen->shown()) {
            out.screen = true;
            break;
        }
    }
    for (const auto& [mark, scale] : marks)
        out.markSwell = std::max(out.markSwell, glm::length(mark->localScale() - scale));
    if (glass) out.glassSwell = glm::length(glass->transform().localScale() - glassScale);
    if (GoalScore* score = world.findFirst<GoalScore>()) out.score = score->score;
    if (GoalEndTrigger* end = world.findFirst<GoalEndTrigger>()) out.ended = end->ended();
    if (rv::FluidSolver* solver = world.findFirst<rv::FluidSolver>())
        out.particles = solver->activeCount();
    for (const auto& line : rv::Log::lines())
        if (line.level != rv::LogLevel::Info) out.problems += line.text + "\n";
    std::filesystem::remove_all(data);
    return out;
}

class Levels : public ::testing::TestWithParam<std::string> {};

TEST(LevelList, TheBuildListShipsLevelsAndOneOfThemCanBeFilledToTheTop) {
    const std::vector<std::string> levels = shippedLevels();
    EXPECT_GE(levels.size(), 6u);
    int best = 0;
    for (const std::string& level : levels) {
        const int expected = expectedScore(level);
        EXPECT_TRUE(expected >= 1 && expected <= 4) << level << " states no score from 1 to 4";
        best = std::max(best, expected);
    }
    EXPECT_EQ(best, 4);
}

TEST_P(Levels, TheRecordedSolutionCompletesTheLevel) {
    const Outcome out = play(GetParam(), true, 45.0f);
    EXPECT_EQ(out.score, expectedScore(GetParam()));
    EXPECT_TRUE(out.ended);
    EXPECT_TRUE(out.screen) << "the level-complete screen did not open";
    // The arrow punches each mark it passes; by the time the screen opens they are back.
    EXPECT_LT(out.markSwell, 1e-3f);
    // Each trigger counted punches the glass, and the frames show it; it ends at its own scale.
    EXPECT_GE(out.glassFurthest, 0.5f * out.glassPush);
    EXPECT_LT(out.glassSwell, 1e-3f);
    EXPECT_EQ(out.problems, "");
}

TEST_P(Levels, DoingNothingDoesNotCompleteIt) {
    const Outcome out = play(GetParam(), false, 45.0f);
    EXPECT_GT(out.particles, 0) << "the level pours no water";
    EXPECT_FALSE(out.ended) << "score " << out.score;
    EXPECT_FALSE(out.screen);
}

TEST_P(Levels, DoingNothingOnAPhoneDoesNotCompleteItEither) {
    // The phone set-up pours faster and wider: that alone must not solve a level.
    const Outcome out = play(GetParam(), false, 45.0f, true);
    EXPECT_GT(out.particles, 0) << "the level pours no water";
    EXPECT_FALSE(out.ended) << "score " << out.score;
    EXPECT_EQ(out.score, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Levels, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
