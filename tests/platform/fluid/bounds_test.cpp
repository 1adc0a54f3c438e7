// Water that leaves the level (falls past everything that could catch it) stops costing
// anything: it is taken out of the solve, and its emitter does not pour it again.
#include <gtest/gtest.h>

#include "fluid_fixture.h"

namespace fluidtest {
namespace {

using Bounds = FluidFixture;

TEST_F(Bounds, WaterFallingOffTheLevelIsTakenOutAndTheSolveStaysSmall) {
    // A short staircase of ledges; a stream runs down it and off the last one into the void.
    // Beside it, a basin of still water.
    for (int k = 0; k < 8; ++k)
        box({0.5f * k, -0.3f * k}, {0.6f, 0.1f});
    tank({-3, 0}, {-2, 1}, 0.1f);
    block(emitter(blueprint(40)), {-3, 0}, 10, 4);
    rv::FluidEmitter& e = emitter(blueprint(300), {-0.2f, 0.4f}, 2.0f);
    const rv::fluid::FluidSimulation& sim = solver.simulation();
    const float cell = 1.5f * 2 * e.blueprint->particleRadius;  // the smoothing radius
    const float lowest = -0.3f * 7 - 0.05f;
    long mostTests = 0;
    for (int i = 0; i < 1000; ++i) {
        steps(1);
        const rv::fluid::FluidStepStats& stats = sim.lastStepStats();
        if (sim.activeCount() > 0) {
            ASSERT_FLOAT_EQ(stats.cellSize, cell) << "step " << i;
        }
        if (i >= 500) mostTests = std::max(mostTests, stats.colliderTests);
        for (int p : solver.activeParticles())
            ASSERT_GT(position(p).y, lowest - sim.parameters().fallMargin - 0.5f) << "step " << i;
    }
    EXPECT_EQ(e.activeCount(), 300) << "the emitter keeps the slots of what it poured";
    EXPECT_LT(solver.activeCount(), 40 + 100) << "the stream should have run off the ledges";
    // The basin's walls test only the water near them, at most three walls a particle and
    // substep; the ledges test what is left on them.
    EXPECT_LE(mostTests, long(solver.activeCount()) * 4 * 3);
}

TEST_F(Bounds, WithoutCollidersNothingIsTakenOut) {
    rv::FluidEmitter& e = emitter(blueprint(20));
    block(e, {0, 0}, 5, 4);
    steps(200);  // four seconds of falling: 80 m
    EXPECT_EQ(solver.activeCount(), 20);
}

}  // namespace
}  // namespace fluidtest
