// The water gauge: a liquid container drawn as full as the water counted in its box, rising and
// falling at its own pace, stirred by water pouring in and tinted once full; and the push that
// pouring gives a container's slosh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "game/game_types.h"
#include "goal/fill_amount.h"
#include "goal/fill_color.h"
#include "goal/liquid.h"
#include "goal/wobble.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "props/water_gauge.h"
#include "support/still_water.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Still water (no gravity, nothing steps it unless asked) of particles 0.2 apart, put in by
/// hand, a liquid container at the origin and a gauge measuring a 2 x 2 box around (5, 0): 100
/// particles fill it.
struct GaugeFixture {
    rv::World world;
    std::optional<rv::test::StillWater> water;
    rv::MeshRenderer* renderer = nullptr;
    Liquid* liquid = nullptr;
    WaterGauge* gauge = nullptr;

    GaugeFixture() {
        rv::Log::setEcho(false);
        rv::Log::clear();
        Game::RegisterTypes(rv::TypeRegistry::global());
        water.emplace(world, 300, 0.1f);

        rv::SceneObject& tank = world.createObject("Tank");
        renderer = &tank.addComponent<rv::MeshRenderer>();
        renderer->material().shader = "Liquid";
        renderer->material().setFloat("_FillAmount", 0.7f);
        renderer->material().setColor("_Tint", {0.1f, 0.4f, 0.9f, 1});
        tank.addComponent<FillAmount>();
        tank.addComponent<FillColor>().duration = 0.5f;
        tank.addComponent<Wobble>();
        liquid = &tank.addComponent<Liquid>();

        rv::SceneObject& box = world.createObject("Gauge");
        box.transform().setPosition({5, 0, 0});
        gauge = &box.addComponent<WaterGauge>();
        gauge->liquid.reset(liquid);
        gauge->size = {2, 2, 1};
        gauge->fillSpeed = 0.5f;
        gauge->stir = 0.0f;
    }
    /// `n` particles in a row from `from`, `gap` apart along x.
    void pour(int n, rv::Vec2 from, float gap = 0.02f) {
        for (int i = 0; i < n; ++i)
            ASSERT_GE(water->emitter->spawnParticle(from + rv::Vec2(gap * i, 0)), 0);
    }
    /// Takes away every particle at or right of `x`, with one step of the water.
    void drain(float x) {
        water->remove([x](rv::Vec2 p) { return p.x >= x; }, kDt);
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i)
            world.step(kDt);
    }
    float fill() const { return renderer->drawnMaterial()->getFloat("_FillAmount"); }
};

TEST(WaterGaugeTest, TheDrawnLevelFollowsTheWaterInTheBoxAtItsOwnPace) {
    GaugeFixture f;
    f.run(kDt);
    // The container starts at what its box holds (nothing), not at its material's own level.
    EXPECT_FLOAT_EQ(f.fill(), 0.0f);

    f.pour(50, {4.2f, 0.5f});  // inside the box
    f.pour(30, {4.2f, 1.5f});  // above it: not counted
    f.run(kDt);
    EXPECT_EQ(f.gauge->Count(), 50);
    EXPECT_FLOAT_EQ(f.gauge->Measured(), 0.5f);
    // At 0.5 a second the level needs a second to get there, and does not overshoot.
    EXPECT_NEAR(f.fill(), 0.5f * kDt, 1e-4f);
    f.run(0.5f);
    EXPECT_NEAR(f.fill(), 0.5f * 0.5f, 0.01f);
    EXPECT_LT(f.fill(), 0.5f);
    f.run(1.0f);
    EXPECT_FLOAT_EQ(f.fill(), 0.5f);

    // More water than full shows full; water leaving lowers the level at the same pace.
    f.pour(60, {4.1f, -0.5f});
    f.run(1.2f);
    EXPECT_EQ(f.gauge->Count(), 110);
    EXPECT_FLOAT_EQ(f.fill(), 1.0f);
    f.drain(4.0f);
    f.run(kDt);
    EXPECT_EQ(f.gauge->Count(), 0);
    EXPECT_NEAR(f.fill(), 1.0f - 0.5f * kDt, 1e-4f);
    f.run(2.1f);
    EXPECT_FLOAT_EQ(f.fill(), 0.0f);
    EXPECT_TRUE(rv::Log::lines().empty());
}

TEST(WaterGaugeTest, TheLiquidTakesItsFullTintOnceWhenTheLevelGetsThere) {
    GaugeFixture f;
    f.gauge->tintAt = 0.75f;
    f.gauge->fullTint = {1, 0.8f, 0.2f, 1};
    f.gauge->fillSpeed = 10.0f;
    f.run(kDt);
    f.pour(74, {4.2f, 0.0f});  // 0.74 of full: not yet
    f.run(0.2f);
    EXPECT_FALSE(f.gauge->Filled());
    EXPECT_EQ(f.liquid->FillColor()->CurrentColor(), rv::Color(0, 0, 0, 0));
    f.pour(1, {4.2f, 0.3f});
    f.run(kDt);
    EXPECT_TRUE(f.gauge->Filled());
    EXPECT_EQ(f.liquid->FillColor()->CurrentColor(), f.gauge->fullTint);
    f.run(0.6f);  // the FillColor's own half-second change has played
    EXPECT_EQ(f.renderer->drawnMaterial()->getColor("_Tint"), f.gauge->fullTint);
    // It stays tinted while the level drops and rises again.
    f.liquid->FillColor()->Set({0, 0, 1, 1}, true);
    f.drain(4.0f);
    f.run(0.3f);
    f.pour(80, {4.1f, 0.2f});
    f.run(0.3f);
    EXPECT_EQ(f.renderer->drawnMaterial()->getColor("_Tint"), rv::Color(0, 0, 1, 1));
}

TEST(WaterGaugeTest, PouringStirsTheSloshInProportionAndAStillGaugeLeavesItAlone) {
    struct Case {
        float stir;
        bool sloshes;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.3f, true}}) {
        SCOPED_TRACE(c.stir);
        GaugeFixture f;
        f.gauge->stir = c.stir;
        f.run(0.1f);
        ASSERT_FLOAT_EQ(f.liquid->Wobble()->WobbleAmountToAddX(), 0.0f);  // a still container
        f.pour(40, {4.1f, 0.0f});
        f.run(0.2f);
        const float amplitude = f.liquid->Wobble()->WobbleAmountToAddX();
        if (c.sloshes) {
            // About 0.1 of fill arrived, each frame's part pushed and a little of it decayed.
            EXPECT_GT(amplitude, 0.8f * 0.1f * c.stir);
            EXPECT_LT(amplitude, 0.1f * c.stir + 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(amplitude, 0.0f);
        }
        // Water leaving does not stir it: the slosh only dies out as it would anyway (by about
        // a fifth over 0.2 seconds at a recovery of 1).
        f.run(2.0f);
        const float settled = f.liquid->Wobble()->WobbleAmountToAddX();
        f.drain(4.0f);
        f.run(0.2f);
        EXPECT_LT(f.gauge->Shown(), 0.35f);  // the level did fall
        EXPECT_LE(f.liquid->Wobble()->WobbleAmountToAddX(), settled);
        EXPECT_GE(f.liquid->Wobble()->WobbleAmountToAddX(), 0.75f * settled);
    }
}

TEST(WobbleStirTest, APushIsKeptWithinTheLargestOneAFrameMayAdd) {
    rv::Log::setEcho(false);
    rv::World world;
    rv::SceneObject& o = world.createObject("Bottle");
    o.addComponent<rv::MeshRenderer>();
    Wobble& w = o.addComponent<Wobble>();
    w.Stir(0.01f, -0.02f);
    EXPECT_FLOAT_EQ(w.WobbleAmountToAddX(), 0.01f);
    EXPECT_FLOAT_EQ(w.WobbleAmountToAddZ(), -0.02f);
    w.Stir(5.0f, -5.0f);
    EXPECT_FLOAT_EQ(w.WobbleAmountToAddX(), 0.01f + w.MaxWobble);
    EXPECT_FLOAT_EQ(w.WobbleAmountToAddZ(), -0.02f - w.MaxWobble);
    w.Stir(std::nanf(""), 0.0f);
    EXPECT_FLOAT_EQ(w.WobbleAmountToAddX(), 0.01f + w.MaxWobble);
    // The push shows in the shader's lean from the next frame, and dies out as motion's does.
    world.step(kDt);
    EXPECT_NE(o.getComponent<rv::MeshRenderer>()->material().getFloat("_WobbleX"), 0.0f);
    for (int i = 0; i < 600; ++i)
        world.step(kDt);
    EXPECT_LT(std::abs(w.WobbleAmountToAddX()), 1e-3f);
}

TEST(WaterGaugeTest, WithoutAContainerItSaysSoAndStillCounts) {
    GaugeFixture f;
    rv::SceneObject& bare = f.world.createObject("Bare Gauge");
    bare.transform().setPosition({5, 0, 0});
    WaterGauge& g = bare.addComponent<WaterGauge>();
    g.size = {2, 2, 1};
    f.pour(10, {4.2f, 0.0f});
    f.run(kDt);
    EXPECT_EQ(g.Count(), 10);
    bool warned = false;
    for (const auto& line : rv::Log::lines())
        warned |= line.text.find("Bare Gauge") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
