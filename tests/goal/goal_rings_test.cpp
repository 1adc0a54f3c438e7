// The goal template with rings: the float rising through the glass fills each ring it passes,
// lowest first, and the ring speaks its own word, while the glass's steps still count the score.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "goal/goal_popup.h"
#include "goal/goal_ring.h"
#include "goal/goal_score.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/text/world_text.h"

namespace {

struct RingsGoal {
    rv::World world;
    rv::SceneObject* goal = nullptr;
    GoalRing* rings[4] = {};
    rv::Rigidbody* floatBody = nullptr;

    RingsGoal() {
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Log::setEcho(false);
        rv::Log::clear();
        rv::Assets& assets = rv::Assets::of(world);
        assets.setRoot(RIVULET_SOURCE_ASSETS);
        std::string problem;
        auto tmpl = assets.loadTemplate("Prefabs/Goal/Rings", problem);
        EXPECT_TRUE(tmpl) << problem;
        if (!tmpl) return;
        goal = assets.instantiate(*tmpl, {0, 0, 0}, rv::Quat(1, 0, 0, 0));
        for (int i = 0; i < 4; ++i)
            if (rv::Transform* t = goal->transform().find("Rings/Ring " + std::to_string(i)))
                rings[i] = t->object().getComponent<GoalRing>();
        if (rv::Transform* t = goal->transform().find("Float")) {
            floatBody = t->object().getComponent<rv::Rigidbody>();
            if (floatBody) floatBody->isKinematic = true;
        }
    }
    bool ready() const {
        for (GoalRing* r : rings)
            if (!r) return false;
        return goal && floatBody;
    }
    // Carries the float from where it rests up to `height` above the glass's floor.
    void liftFloatTo(float height) {
        const float from = floatBody->transform().position().y;
        for (int i = 1; i <= 60; ++i) {
            floatBody->movePosition({0, from + (height - from) * i / 60.0f, 0});
            world.step(1.0f / 60.0f);
        }
    }
    bool filled(int i) const {
        return rings[i]->getComponent<rv::MeshRenderer>()->drawnMaterial() ==
               rings[i]->material.get();
    }
    int score() const { return goal->getComponent<GoalScore>()->score; }
    GoalPopup* popup() const {
        return goal->transform().find("Rings/Ring Word")->object().getComponent<GoalPopup>();
    }
    const rv::WorldText* word() const {
        return goal->transform().find("Rings/Ring Word")->object().getComponent<rv::WorldText>();
    }
};

TEST(GoalRingsTemplate, TheRisingFloatFillsTheRingsItPassesAndEachSaysItsWord) {
    RingsGoal g;
    ASSERT_TRUE(g.ready());
    g.world.step(1.0f / 60.0f);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(g.rings[i]->material, nullptr);
        EXPECT_FALSE(g.filled(i)) << "ring " << i << " waits empty";
        for (int j = 0; j < i; ++j)
            EXPECT_NE(g.rings[i]->material, g.rings[j]->material) << "each ring its own colour";
    }

    // Past the second step, short of the third.
    g.liftFloatTo(1.4f);
    EXPECT_TRUE(g.filled(0));
    EXPECT_TRUE(g.filled(1));
    EXPECT_FALSE(g.filled(2));
    EXPECT_FALSE(g.filled(3));
    EXPECT_EQ(g.score(), 2);
    ASSERT_GE(g.popup()->texts.size(), 4u);
    EXPECT_EQ(g.word()->text, g.popup()->texts[1]);

    g.liftFloatTo(2.4f);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(g.filled(i)) << "ring " << i;
    EXPECT_EQ(g.score(), 4);
    EXPECT_EQ(g.word()->text, g.popup()->texts[3]);
    // The rings speak for the steps: the goal's own messages show only the first one.
    EXPECT_EQ(g.goal->transform().find("Texts")->childCount(), 1);
    for (const auto& line : rv::Log::lines())
        EXPECT_EQ(line.level, rv::LogLevel::Info) << line.text;
}

}  // namespace

TEST(GoalRingsTemplate, OnceMeasuringBeginsNoRingFills) {
    // The rings' own triggers sit under the rings, not under the goal's "Triggers" that
    // measuring switches off: they must stop counting all the same.
    RingsGoal g;
    ASSERT_TRUE(g.ready());
    g.world.step(1.0f / 60.0f);
    g.goal->getComponent<GoalScore>()->MoveMeter();
    g.liftFloatTo(2.4f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(g.filled(i)) << "ring " << i;
    EXPECT_EQ(g.score(), 0);
}
