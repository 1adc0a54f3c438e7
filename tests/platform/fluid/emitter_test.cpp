// Emitters: capacity, active count, removal by life, switching on and off, the actor table.
#include <gtest/gtest.h>

#include <vector>

#include "fluid_fixture.h"

namespace fluidtest {
namespace {

using Emitters = FluidFixture;

TEST_F(Emitters, FillUpToTheirBlueprintsParticleCount) {
    box({0, -0.2f}, {20, 0.4f});
    rv::FluidEmitter& e = emitter(blueprint(50), {0, 1}, 5.0f);
    e.width = 0.3f;  // three particles a row
    steps(1);
    // 5 m/s over 0.02 s is one row of a 0.1 spacing.
    EXPECT_EQ(e.activeCount(), 3);
    steps(60);
    EXPECT_EQ(e.activeCount(), 50);
    EXPECT_EQ(e.capacity(), 50);
    EXPECT_EQ(solver.activeCount(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(e.isAlive(i));
}

TEST_F(Emitters, LifeZeroRemovesAParticle) {
    rv::FluidEmitter& e = emitter(blueprint(10));
    for (int i = 0; i < 10; ++i)
        e.spawnParticle({0.2f * i, 0});
    steps(1);
    e.life()[3] = 0;
    e.life()[7] = 0;
    steps(1);
    EXPECT_EQ(e.activeCount(), 8);
    EXPECT_EQ(solver.activeCount(), 8);
    EXPECT_FALSE(e.isAlive(3));
    EXPECT_FALSE(solver.isActive(e.solverIndex(7)));
    EXPECT_TRUE(solver.isActive(e.solverIndex(6)));
}

TEST_F(Emitters, ParticlesDieWhenTheirLifespanRunsOut) {
    rv::FluidEmitter& e = emitter(blueprint(100, 0.2f), {0, 0}, 5.0f);
    steps(3);
    const int early = e.activeCount();
    EXPECT_GT(early, 0);
    e.setEmitting(false);
    steps(4);  // the oldest has lived 0.12 s of its 0.2
    EXPECT_EQ(e.activeCount(), early);
    steps(8);
    EXPECT_EQ(e.activeCount(), 0);
}

TEST_F(Emitters, SwitchedOffEmitsNothingUntilSwitchedOn) {
    rv::FluidEmitter& e = emitter(blueprint(100), {0, 0}, 5.0f);
    e.setEmitting(false);
    steps(10);
    EXPECT_EQ(e.activeCount(), 0);
    e.setEmitting(true);
    steps(2);
    EXPECT_GT(e.activeCount(), 0);
}

TEST_F(Emitters, EmitAlongTheirAimAtTheirSpeed) {
    rv::FluidEmitter& e = emitter(blueprint(100), {1, 2}, 5.0f, 90);  // aimed up
    e.width = 0.1f;
    solver.gravity = {0, 0};
    steps(1);
    ASSERT_EQ(e.activeCount(), 1);
    const int p = e.solverIndex(0);
    EXPECT_NEAR(position(p).x, 1.0f, 1e-4f);
    EXPECT_GT(position(p).y, 2.0f);
    EXPECT_NEAR(solver.velocities()[p].y, 5.0f, 0.05f);
    EXPECT_NEAR(solver.velocities()[p].x, 0.0f, 0.05f);
}

TEST_F(Emitters, ActorTableNamesEachParticlesEmitterAndIndex) {
    rv::FluidEmitter& a = emitter(blueprint(5));
    rv::FluidEmitter& b = emitter(blueprint(7));
    for (int i = 0; i < 5; ++i)
        a.spawnParticle({0.2f * i, 0});
    for (int i = 0; i < 7; ++i)
        b.spawnParticle({0.2f * i, 3});
    steps(1);
    const auto table = solver.particleToActor();
    ASSERT_EQ(table.size(), 12u);
    for (int i = 0; i < 7; ++i) {
        const rv::FluidParticleActor& entry = table[b.solverIndex(i)];
        EXPECT_EQ(entry.actor, &b);
        EXPECT_EQ(entry.index, i);
    }
    EXPECT_EQ(table[a.solverIndex(4)].actor, &a);
    EXPECT_EQ(table[a.solverIndex(4)].index, 4);
}

TEST(EmitterRuns, SameSeedSameWater) {
    // Two runs of a spread-out stream onto a slope must match to the bit, so a level replays.
    auto run = [](int seed) {
        FluidScene s;
        s.box({0, -0.5f}, {6, 1}, -15);
        rv::FluidEmitter& e = s.emitter(FluidScene::blueprint(200), {-1, 1}, 3.0f, -30);
        e.randomVelocity = 0.6f;
        e.seed = seed;
        s.steps(60);
        return std::vector<Vec2>(s.solver.positions().begin(), s.solver.positions().end());
    };
    const std::vector<Vec2> first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8)) << "the seed changes the spread";
}

}  // namespace
}  // namespace fluidtest
