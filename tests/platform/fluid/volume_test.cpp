// A closed tank keeps its water: no particle lost, and the water neither shrinks nor swells.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fluid_fixture.h"

namespace fluidtest {
namespace {

using Volume = FluidFixture;

// The area the water covers, from the density of the particles with a full neighbourhood: a
// particle stands for a square of one spacing at rest density, less when it is squeezed.
float waterArea(rv::FluidSolver& solver, float spacing) {
    std::vector<float> ratio;
    solver.simulation().measureDensity(ratio);
    double sum = 0;
    int inner = 0;
    for (int i : solver.activeParticles())
        if (ratio[i] > 0.9f) {
            sum += ratio[i];
            ++inner;
        }
    const double mean = inner ? sum / inner : 1.0;
    return static_cast<float>(solver.activeCount() * spacing * spacing / mean);
}

TEST_F(Volume, DamBreakInAClosedTankKeepsItsParticlesAndArea) {
    const Vec2 lo(0, 0), hi(6, 2);
    tank(lo, hi);
    rv::FluidEmitter& e = emitter(blueprint(400));
    block(e, lo, 20, 20);  // 2 x 2 in the left third
    const float spacing = 0.1f;
    const float before = waterArea(solver, spacing);
    EXPECT_NEAR(before, 4.0f, 0.05f);
    float lowestTop = 1e9f, highestTop = 0;
    for (int second = 0; second < 10; ++second) {
        steps(50);
        for (int i : solver.activeParticles()) {
            const Vec2 p = position(i);
            ASSERT_TRUE(p.x > lo.x - 0.05f && p.x < hi.x + 0.05f && p.y > lo.y - 0.05f &&
                        p.y < hi.y + 0.05f)
                << "particle " << i << " left the tank at second " << second;
        }
        if (second >= 7) {
            // Spread over the floor, the water's surface should stand where its area says.
            std::vector<float> ys;
            for (int i : solver.activeParticles())
                ys.push_back(position(i).y);
            std::sort(ys.begin(), ys.end());
            const float top = ys[ys.size() * 95 / 100];
            lowestTop = std::min(lowestTop, top);
            highestTop = std::max(highestTop, top);
        }
    }
    EXPECT_EQ(solver.activeCount(), 400);
    EXPECT_NEAR(waterArea(solver, spacing) / before, 1.0f, 0.03f);
    // 4 square units over a floor 6 wide: about 0.67 deep; the top five per cent of particles
    // sit within a spacing of the surface.
    EXPECT_GT(lowestTop, 0.5f);
    EXPECT_LT(highestTop, 0.75f);
}

}  // namespace
}  // namespace fluidtest
