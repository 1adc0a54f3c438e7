// What a level sounds like: Level 1's recorded solution, replayed headless, logs the game's sound
// cues in the order a player hears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "levelflow/level_complete_ui.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace {

struct Cue {
    std::string name;
    float pitch = 1.0f;
};

// The cues logged so far, in order (a loop's end is no cue).
std::vector<Cue> loggedCues() {
    std::vector<Cue> cues;
    for (const rv::LogLine& line : rv::Log::lines()) {
        if (line.text.rfind("Sound: ", 0) != 0 || line.text.find(" loop ends") != std::string::npos)
            continue;
        Cue cue;
        const std::string rest = line.text.substr(7);
        cue.name = rest.substr(0, rest.find(' '));
        if (const size_t at = rest.find("at pitch "); at != std::string::npos)
            cue.pitch = std::stof(rest.substr(at + 9));
        cues.push_back(cue);
    }
    return cues;
}

TEST(LevelSound, Level1sSolutionPlaysItsCuesInOrder) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    rv::Log::clear();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "rivulet-level-sound-test";
    std::filesystem::remove_all(data);
    rv::Options options;
    options.headless = true;
    options.assetDir = RIVULET_SOURCE_ASSETS;
    options.start = 1;  // Level 1
    options.dataDir = data.string();
    std::string error;
    std::optional<rv::InputScript> script =
        rv::InputScript::load(std::string(RIVULET_TEST_FIXTURES) + "/levels/Level1.txt", error);
    ASSERT_TRUE(script) << error;
    rv::Session session;
    ASSERT_TRUE(session.start(options, error)) << error;
    rv::World& world = session.world();
    bool screen = false;
    for (long f = 1; f <= 45 * 60 && !screen; ++f) {
        script->apply(f, world.input());
        session.step(1.0f / 60.0f);
        const LevelCompleteUI* ui = world.findFirst<LevelCompleteUI>(true);
        screen = ui && ui->shown();
    }
    ASSERT_TRUE(screen) << "the solution did not complete Level 1";
    const std::vector<Cue> cues = loggedCues();
    ASSERT_FALSE(cues.empty());
    // The water pours first and lands before it reaches the glass.
    EXPECT_EQ(cues.front().name, "pour");
    auto firstOf = [&](const std::string& name) {
        return std::find_if(cues.begin(), cues.end(),
                            [&](const Cue& c) { return c.name == name; }) -
               cues.begin();
    };
    EXPECT_LT(firstOf("land"), firstOf("step"));
    // Then the goal's cues, leaving the water's out: each step of the glass a note higher, the
    // meter's marks ticking higher as the arrow climbs, the confetti of a full glass, and the
    // chime as the level-complete screen opens. Level 1 has no bubble or switch to sound, and
    // the solution taps no button.
    std::vector<std::string> order;
    std::vector<float> steps, ticks;
    for (const Cue& c : cues) {
        if (c.name == "pour" || c.name == "land") continue;
        if (order.empty() || order.back() != c.name) order.push_back(c.name);
        if (c.name == "step") steps.push_back(c.pitch);
        if (c.name == "arrow") ticks.push_back(c.pitch);
    }
    const std::vector<std::string> expected = {"step", "arrow", "confetti", "complete"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(steps.size(), 4u) << "one note a step of a full glass";
    EXPECT_GE(ticks.size(), 4u);
    for (const std::vector<float>* rising : {&steps, &ticks})
        for (size_t i = 1; i < rising->size(); ++i)
            EXPECT_GT((*rising)[i], (*rising)[i - 1]) << "cue " << i << " is not higher";
    EXPECT_EQ(
        std::count_if(cues.begin(), cues.end(), [](const Cue& c) { return c.name == "confetti"; }),
        1);
    EXPECT_EQ(cues.back().name, "complete");
    std::filesystem::remove_all(data);
}

}  // namespace
