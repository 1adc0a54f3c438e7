// A level's recorded solution plays out the same on any number of threads: the same score in the
// same frame, and the water the same to the bit in every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "level_harness.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/workers/worker_pool.h"

namespace level_test {
namespace {

TEST(LevelThreads, Level1PlaysTheSameOnAnyNumberOfThreads) {
    struct Run {
        Outcome outcome;
        std::vector<uint64_t> water;  // a digest of every particle's position, frame by frame
    };
    auto run = [](int threads) {
        Run r;
        const FrameHook hook = [&r](rv::World& world, long frame) {
            if (frame == 1)
                // A level's few hundred particles would stay on the frame's thread: spread
                // every loop, however short.
                if (auto* pool = dynamic_cast<rv::WorkerPool*>(world.workers()))
                    pool->setSerialBelow(0);
            uint64_t h = 0xcbf29ce484222325ull;
            if (const rv::FluidSolver* solver = world.findFirst<rv::FluidSolver>())
                for (int i : solver->activeParticles()) {
                    unsigned char bytes[sizeof(rv::Vec2)];
                    std::memcpy(bytes, &solver->positions()[i], sizeof bytes);
                    for (unsigned char b : bytes)
                        h = (h ^ b) * 0x100000001b3ull;
                }
            r.water.push_back(h);
        };
        r.outcome = playInput("Level1", solutionPath("Level1"), 45.0f, false, hook, threads);
        return r;
    };
    const Run one = run(1);
    ASSERT_TRUE(one.outcome.screen);
    EXPECT_EQ(one.outcome.score, expectedScore("Level1"));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build is slow: one number of threads besides the first.
    const int others[] = {3};
#else
    const int others[] = {2, 3, 4};
#endif
    for (int threads : others) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const Run many = run(threads);
        EXPECT_EQ(many.outcome.score, one.outcome.score);
        EXPECT_EQ(many.outcome.screenFrame, one.outcome.screenFrame);
        EXPECT_EQ(many.outcome.particles, one.outcome.particles);
        ASSERT_EQ(many.water.size(), one.water.size());
        for (size_t f = 0; f < one.water.size(); ++f)
            ASSERT_EQ(many.water[f], one.water[f]) << "frame " << f + 1;
    }
}

}  // namespace
}  // namespace level_test
