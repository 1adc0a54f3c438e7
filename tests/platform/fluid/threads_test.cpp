// The water on worker threads: a pour comes out the same to the bit on any number of them (the
// water, its contacts in their order, the pushes on the colliders), and a warm step on them
// allocates nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fluid_fixture.h"
#include "platform/workers/worker_pool.h"
#include "support/allocation_counter.h"

namespace fluidtest {
namespace {

// A wide stream with a random spread poured onto a tilted plank over a tank, with a small
// dynamic-free block in the way: splashes, a pool and contacts, a few thousand particles.
struct Pour : FluidScene {
    explicit Pour(rv::RangeRunner* workers) : FluidScene(workers) {
        tank({0, 0}, {6, 5});
        box({2.5f, 2.0f}, {3.5f, 0.15f}, -12);
        box({4.6f, 0.6f}, {0.5f, 0.5f}, 30);
        nozzle = &emitter(blueprint(2600), {0.6f, 4.4f}, 5.0f, -20);
        nozzle->width = 0.8f;
        nozzle->randomVelocity = 0.4f;
    }
    rv::FluidEmitter* nozzle = nullptr;
    struct State {
        std::vector<Vec2> positions, velocities;
        int active = 0;
        size_t contacts = 0;
        // The contacts in the order reported, and the pushes the colliders took so far.
        std::vector<unsigned char> contactBytes, pushBytes;
    };
    State state() {
        State s;
        s.active = solver.activeCount();
        s.contacts = solver.contacts().size();
        for (const rv::FluidContact& c : solver.contacts())
            for (const void* field :
                 {static_cast<const void*>(&c.bodyA), static_cast<const void*>(&c.bodyB),
                  static_cast<const void*>(&c.distance), static_cast<const void*>(&c.normal.x),
                  static_cast<const void*>(&c.normal.y)}) {
                const auto* b = static_cast<const unsigned char*>(field);
                s.contactBytes.insert(s.contactBytes.end(), b, b + 4);
            }
        for (const rv::fluid::FluidColliderState& c : rv::FluidColliderWorld::of(world).states()) {
            const auto* b = reinterpret_cast<const unsigned char*>(&c.impulse);
            s.pushBytes.insert(s.pushBytes.end(), b, b + sizeof c.impulse);
            const auto* t = reinterpret_cast<const unsigned char*>(&c.angularImpulse);
            s.pushBytes.insert(s.pushBytes.end(), t, t + sizeof c.angularImpulse);
        }
        for (int i : solver.activeParticles()) {
            s.positions.push_back(solver.positions()[i]);
            s.velocities.push_back(solver.velocities()[i]);
        }
        return s;
    }
};

bool sameBits(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0;
}

TEST(FluidThreads, APourIsTheSameToTheBitOnOneToFourThreads) {
    // The pour on the test's own thread, then through pools of 1 to 4 threads that spread every
    // loop, however short; the state is compared at several moments of the pour.
    const int checks[] = {40, 90, 140};
    std::vector<Pour::State> reference;
    {
        Pour pour(nullptr);
        int done = 0;
        for (int at : checks) {
            pour.steps(at - done);
            done = at;
            reference.push_back(pour.state());
        }
    }
    ASSERT_GT(reference.back().active, 4 * rv::RangeChunks::kMinSize);  // many chunks a loop
    ASSERT_GT(reference.back().contacts, 0u);
    for (int threads : {1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        rv::WorkerPool pool(threads);
        pool.setSerialBelow(0);
        Pour pour(&pool);
        int done = 0;
        for (size_t k = 0; k < std::size(checks); ++k) {
            pour.steps(checks[k] - done);
            done = checks[k];
            const Pour::State s = pour.state();
            EXPECT_EQ(s.active, reference[k].active) << "after " << done << " steps";
            EXPECT_EQ(s.contacts, reference[k].contacts) << "after " << done << " steps";
            EXPECT_TRUE(sameBits(s.positions, reference[k].positions)) << "after " << done;
            EXPECT_TRUE(sameBits(s.velocities, reference[k].velocities)) << "after " << done;
            EXPECT_TRUE(s.contactBytes == reference[k].contactBytes) << "after " << done;
            EXPECT_TRUE(s.pushBytes == reference[k].pushBytes) << "after " << done;
        }
    }
}

TEST(FluidThreads, AWarmStepOnWorkersAllocatesNothing) {
    rv::WorkerPool pool(3);
    pool.setSerialBelow(0);
    Pour pour(&pool);
    pour.steps(120);
    ASSERT_GT(pour.solver.activeCount(), 900);
    // Once the water has stopped growing (its pair lists and contacts at their largest).
    pour.nozzle->speed = 0;
    pour.steps(30);
    rv::test::countAllocations(true);
    pour.steps(10);
    rv::test::countAllocations(false);
    EXPECT_EQ(rv::test::allocationsCounted(), 0);
}

}  // namespace
}  // namespace fluidtest
