// The physics steps at 50 a second; the water is drawn between the last two steps' positions,
// so at 60 frames a second no frame repeats the last one's water while it flows.
#include <gtest/gtest.h>

#include <map>

#include "fluid_fixture.h"

namespace fluidtest {
namespace {

using SmoothDrawing = FluidFixture;

TEST_F(SmoothDrawing, EveryFrameOfAPourShowsTheWaterMoved) {
    box({0, -0.2f}, {6, 0.4f});
    rv::FluidEmitter& e = emitter(blueprint(200), {-1, 1.5f}, 3.0f, -30);
    std::map<int, Vec2> last;  // drawn positions of the previous frame
    int frames = 0, compared = 0;
    for (int f = 0; f < 150; ++f) {
        world.step(1.0f / 60.0f);
        std::map<int, Vec2> drawn;
        for (int i : solver.activeParticles())
            drawn[i] = solver.drawnPosition(i);
        int same = 0, moving = 0;
        for (const auto& [i, p] : drawn) {
            const auto before = last.find(i);
            if (before == last.end() || glm::length(solver.velocities()[i]) < 0.2f) continue;
            ++moving;
            same += p == before->second;
        }
        if (moving > 0) {
            ++frames;
            compared += moving;
            EXPECT_EQ(same, 0) << "frame " << f << ": " << same << " of " << moving
                               << " flowing particles drawn where they were";
        }
        last = std::move(drawn);
    }
    EXPECT_GT(frames, 100);
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(e.activeCount(), 200);
}

TEST(SmoothDrawingRuns, TheWaterStepsTheSameWhateverTheFrameRate) {
    // Drawing reads the blend; stepping never does. Two runs at 60 and 120 frames a second
    // reach the same water after the same physics steps.
    std::vector<Vec2> water[2];
    double fixedTime[2] = {0, 0};
    const float frame[2] = {1.0f / 60.0f, 1.0f / 120.0f};
    for (int run = 0; run < 2; ++run) {
        FluidScene s;
        s.box({0, -0.2f}, {6, 0.4f});
        s.emitter(FluidScene::blueprint(150), {-1, 1.5f}, 3.0f, -30);
        while (s.world.time().fixedTime < 0.99) {  // 50 physics steps
            s.world.step(frame[run]);
            for (int i : s.solver.activeParticles())
                (void)s.solver.drawnPosition(i);
        }
        fixedTime[run] = s.world.time().fixedTime;
        for (int i : s.solver.activeParticles())
            water[run].push_back(s.position(i));
    }
    EXPECT_EQ(fixedTime[0], fixedTime[1]);
    EXPECT_EQ(water[0], water[1]);
    EXPECT_GT(water[0].size(), 50u);
}

}  // namespace
}  // namespace fluidtest
