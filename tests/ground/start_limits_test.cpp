// The content checker names every movable ground point that starts outside the limits a drag
// puts on it: a press near such a point would pull it away from where the level put it.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/assets/build_list.h"
#include "platform/base/log.h"
#include "platform/scene/reflection.h"

namespace {

TEST(StartLimits, TheCheckerNamesEveryMovablePointThatStartsOutsideItsLimits) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    // Goal at x 10, goalOffset -4 (limit 6), pointExtensionMax 3; point 4 (x 9) is immovable,
    // and point 5 (authored at 6.5, its spline moved 1 to the left) lies inside.
    const auto problems = rv::checkContent(std::string(RIVULET_TEST_FIXTURES) + "/start_limits");
    const std::string head = "Scenes/OutsideLimits.json: object ";
    const std::string tail =
        ": a press near it pulls it inside at once; move it within or list "
        "it in immovablePointsIndexes";
    const std::string spline0 = R"("Ground/Spline 0", component "Spline", field "localPoints": )";
    const std::string spline1 = R"("Ground/Spline 1", component "Spline", field "localPoints": )";
    const std::string partner =
        R"("Partner Ground/Spline", component "Spline", field "localPoints": )";
    const std::vector<std::string> expected = {
        spline0 + R"("TouchControl" point 0 (point 0 of this spline) starts at x 7, beyond its )"
                  R"(goal limit x 6 (goal "Goal" at x 10 + goalOffset -4))",
        spline0 + R"("TouchControl" point 1 (point 1 of this spline) starts at x 5, left of its )"
                  "neighbour point 2 at x 5.5",
        spline0 + R"("TouchControl" point 2 (point 2 of this spline) starts at x 5.5, right of )"
                  "its neighbour point 1 at x 5",
        spline1 + R"("TouchControl" point 6 (point 2 of this spline) starts at x -1, left of its )"
                  "neighbour point 7 at x 0",
        spline1 + R"("TouchControl" point 7 (point 3 of this spline) starts at x 0, right of its )"
                  "neighbour point 6 at x -1",
        // adjacentPoint mode: points 0 to 3 are held within reach of their partner; point 3 is
        // immovable, point 4 is held only to itself.
        partner + R"("Partner Control" point 2 (point 2 of this spline) starts at x -1, at 4 )"
                  "from its partner point 3, out of its reach pointExtensionMax 3",
    };
    std::vector<std::string> seen;
    for (const rv::ContentProblem& p : problems)
        seen.push_back(p.text());
    std::vector<std::string> wanted;
    for (const std::string& e : expected)
        wanted.push_back(head + e + tail);
    EXPECT_EQ(seen, wanted);
}

}  // namespace
