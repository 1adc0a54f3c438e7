// Emitters: capacity, active count, removal by life, switching on and off, the actor table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fluid_fixture.h"
#include "platform/fluid/neighbour_grid.h"

namespace fluidtest {
namespace {

using Emitters = FluidFixture;

TEST_F(Emitters, FillUpToTheirBlueprintsParticleCount) {
    box({0, -0.2f}, {20, 0.4f});
    rv::FluidEmitter& e = emitter(blueprint(50), {0, 1}, 5.0f);
    // At a spacing of 0.1, a width of 0.3 holds three particles side by side, so the count after
    // one step shows both the row width and the one row emitted.
    e.width = 0.3f;  // three particles a row
    steps(1);
    // 5 m/s over 0.02 s is one row of a 0.1 spacing.
    EXPECT_EQ(e.activeCount(), 3);
    // Sixty more steps at three a step would make about 180 particles, so it is the capacity of 50
    // that stops the count. The blueprint's default lifespan of 0 lets none of them expire
    // meanwhile.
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
    // life() is indexed by the emitter's own particle number, while the solver's calls take the
    // number that solverIndex() gives. The write alone removes nothing here; the count is checked
    // after the next step.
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
    // With no new particles coming, the count can only fall, so an unchanged count later means
    // that none died early.
    e.setEmitting(false);
    steps(4);  // the oldest has lived 0.12 s of its 0.2
    EXPECT_EQ(e.activeCount(), early);
    // That makes fifteen steps in all. Even a particle emitted in the third step has then lived
    // about 0.24 s, past its 0.2.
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
    // One spacing wide, so a row is a single particle and the step emits exactly one.
    e.width = 0.1f;
    // Over a 0.02 s step, a pull of more than 2.5 m/s² would change the speed by more than the
    // 0.05 tolerance.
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
    // Five and seven: the table covers both emitters, and it is looked up by solver index.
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
        // The random part gives the seed something to act on; the last check needs two seeds to
        // end in different positions.
        e.randomVelocity = 0.6f;
        e.seed = seed;
        s.steps(60);
        // The positions are copied out because the scene, and the solver in it, is destroyed when
        // the lambda returns.
        return std::vector<Vec2>(s.solver.positions().begin(), s.solver.positions().end());
    };
    const std::vector<Vec2> first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8)) << "the seed changes the spread";
}

TEST(EmitterRuns, WildSettingsPourNoMoreThanTheirCapacityAndStayFinite) {
    // Set in code past the content limits: the emitter must neither overflow a count nor let an
    // infinite or NaN position into the water.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float speed, width, randomVelocity, radius;
    };
    // Most rows spoil one setting. The last spoils three at once: 1e30 m/s for 0.02 s over a
    // spacing of 2e-30 asks for about 1e58 rows, more than even a float can hold.
    const Case cases[] = {
        {1e30f, 0.3f, 0.05f, 0.05f}, {inf, 0.3f, 0.05f, 0.05f},     {nan, 0.3f, 0.05f, 0.05f},
        {2.0f, 1e30f, 0.05f, 0.05f}, {2.0f, inf, 0.05f, 0.05f},     {2.0f, nan, 0.05f, 0.05f},
        {2.0f, 0.3f, 1e30f, 0.05f},  {2.0f, 0.3f, inf, 0.05f},      {2.0f, 0.3f, 0.05f, 1e-30f},
        {2.0f, 0.3f, 0.05f, inf},    {1e30f, 1e30f, 0.05f, 1e-30f},
    };
    for (const Case& c : cases) {
        FluidScene s;
        s.box({0, -0.5f}, {6, 1});
        auto b = FluidScene::blueprint(80);
        b->particleRadius = c.radius;
        rv::FluidEmitter& e = s.emitter(b, {0, 1}, c.speed);
        e.width = c.width;
        e.randomVelocity = c.randomVelocity;
        ASSERT_NO_THROW(s.steps(10)) << c.speed << " " << c.width << " " << c.randomVelocity;
        EXPECT_LE(e.activeCount(), 80);
        for (int i = 0; i < 80; ++i)
            if (e.isAlive(i)) {
                const Vec2 p = s.solver.positions()[static_cast<size_t>(e.solverIndex(i))];
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y))
                    << c.speed << " " << c.width << " " << c.randomVelocity << " " << c.radius;
            }
    }
}

TEST(NeighbourGrid, FarInfiniteAndNaNPointsAreSortedWithoutOverflow) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vec2> points = {{0, 0},         {0.05f, 0},    {1e38f, -1e38f},
                                      {inf, 0},       {-inf, -inf},  {std::nanf(""), 1},
                                      {0.02f, 0.01f}, {3e38f, 3e38f}};
    rv::fluid::NeighbourGrid grid;
    ASSERT_NO_THROW(grid.build(points, 0.1f));
    ASSERT_EQ(grid.order().size(), points.size());
    // findPairs takes the points in the grid's order, so they are rearranged by order() first.
    std::vector<Vec2> sorted;
    for (int i : grid.order())
        sorted.push_back(points[static_cast<size_t>(i)]);
    ASSERT_NO_THROW(grid.findPairs(sorted, 0.1f));
    // Their distances are 0.05, about 0.022 and about 0.032, all under 0.1, which makes three
    // pairs. The check is a lower bound, so it says nothing about pairs among the far points.
    EXPECT_GE(grid.pairCount(), 3);  // the three near the origin find each other
    int seen = 0;
    // A run is half-open, from first up to but not including last, so the difference is its number
    // of points. The box itself has infinite and NaN corners.
    grid.forEachRunInBox({-inf, std::nanf("")}, {inf, inf},
                         [&](int first, int last) { seen += last - first; });
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace fluidtest
