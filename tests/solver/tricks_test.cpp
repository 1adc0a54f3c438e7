// The careless gestures are gestures a player could make: every press lands on the screen.
#include <gtest/gtest.h>

#include "platform/app/input_script.h"
#include "solver/level_run.h"
#include "solver/tricks.h"

namespace {

TEST(Tricks, EveryPressOfAGestureLandsOnTheScreen) {
    // On an upright phone the goal view, shown as the gestures begin, leaves most of Level 1
    // (its dip among it) off the screen: a finger cannot press a handle out there.
    for (const solver::Trick& trick : solver::trickSet(false)) {
        if (trick.name.rfind("every-point", 0) != 0 && trick.name.rfind("tap-props", 0) != 0)
            continue;
        solver::RunSetup run;
        run.level = "Level1";
        run.setup = solver::Setup::Phone;
        run.assetDir = RIVULET_SOURCE_ASSETS;
        run.seconds = 12.0f;
        solver::EventLog log;
        const solver::RunResult r = solver::runLevel(run, nullptr, trick.player, &log);
        ASSERT_TRUE(r.started) << r.problems;
        const rv::Vec2 size = solver::screenSize(run.setup);
        for (const rv::InputEvent& e : log.events()) {
            if (e.kind != rv::InputEvent::Kind::Down) continue;
            EXPECT_TRUE(e.position.x >= 0 && e.position.y >= 0 && e.position.x <= size.x &&
                        e.position.y <= size.y)
                << trick.name << ": a press at " << e.position.x << ", " << e.position.y
                << " in frame " << e.frame;
        }
    }
}

}  // namespace
