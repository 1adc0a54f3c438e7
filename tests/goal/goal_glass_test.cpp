// The bundled goal template with real water: poured in, the water lifts the float through the
// steps, the glass counts them, and once the water stops arriving the meter measures the score.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "goal/glass_faces.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace {

TEST(GoalGlass, WaterPouredInRaisesTheScoreAndTheMeterMeasuresIt) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    rv::World world;
    rv::Assets& assets = rv::Assets::of(world);
    assets.setRoot(RIVULET_SOURCE_ASSETS);
    std::string problem;
    auto tmpl = assets.loadTemplate("Prefabs/Goal/Glass", problem);
    ASSERT_TRUE(tmpl) << problem;
    rv::SceneObject* goal = assets.instantiate(*tmpl, {4, 1, 0}, rv::Quat(1, 0, 0, 0));
    ASSERT_NE(goal, nullptr);

    rv::SceneObject& water = world.createObject("Water");
    water.addComponent<rv::FluidSolver>();
    water.addComponent<rv::FluidUpdater>();
    rv::SceneObject& nozzle = world.createObject("Nozzle");
    nozzle.transform().setParent(&water.transform());
    // Poured down beside the float, as ground pours into a glass: water landing on top of the
    // float can hold it under.
    nozzle.transform().setPosition({3.45f, 5.5f, 0});
    nozzle.transform().setEulerAngles({0, 0, -90});
    auto& emitter = nozzle.addComponent<rv::FluidEmitter>();
    emitter.blueprint = std::make_shared<rv::FluidBlueprint>();
    emitter.blueprint->particleRadius = 0.06f;
    emitter.blueprint->particleCount = 260;  // about 2.3 deep in the glass
    emitter.speed = 3.0f;
    emitter.width = 0.4f;

    GoalScore* score = goal->getComponent<GoalScore>();
    GoalEndTrigger* end = goal->transform().find("Goal")->object().getComponent<GoalEndTrigger>();
    rv::Transform* floatBody = goal->transform().find("Float");
    rv::Transform* arrow = goal->transform().find("Meter/Arrow");
    ASSERT_TRUE(score && end && floatBody && arrow);
    const float arrowStart = arrow->localPosition().y;

    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            world.step(1.0f / 60.0f);
    };
    run(0.6f);  // the first water is still falling
    EXPECT_EQ(score->score, 0);
    run(9.4f);
    EXPECT_EQ(emitter.activeCount(), 260);
    EXPECT_GT(floatBody->position().y, 1 + 1.2f) << "the float rides on the water";
    EXPECT_GE(score->score, 2);
    EXPECT_TRUE(end->counting());
    // The water has stopped arriving: after the countdown the meter measures.
    run(6.0f);
    EXPECT_TRUE(end->ended());
    EXPECT_FALSE(goal->transform().find("Triggers")->object().activeSelf());
    run(8.0f);
    EXPECT_NEAR(arrow->localPosition().y, arrowStart + 2.0f + 2.75f * score->score, 1e-3f);
}

}  // namespace
