// Once the water has reached its largest size, a step allocates nothing.
#include <gtest/gtest.h>

#include "fluid_fixture.h"
#include "support/allocation_counter.h"

namespace fluidtest {
namespace {

using Allocation = FluidFixture;

TEST_F(Allocation, StepAllocatesNothingOnceWarm) {
    tank({0, 0}, {3, 3});
    rv::FluidEmitter& still = emitter(blueprint(300));
    block(still, {0, 0}, 15, 20);
    // An emitter that keeps pouring while old particles die, so slots are freed and reused.
    rv::FluidEmitter& pouring = emitter(blueprint(60, 0.3f), {2.5f, 2.5f}, 4.0f, -90);
    pouring.randomVelocity = 0.5f;
    box({2.5f, 1.2f}, {0.4f, 0.1f}, 30);  // something in the stream to hit
    for (int i = 0; i < 60; ++i)
        solver.step(0.02f, 4);
    ASSERT_GT(pouring.activeCount(), 0);
    rv::test::countAllocations(true);
    for (int i = 0; i < 40; ++i)
        solver.step(0.02f, 4);
    rv::test::countAllocations(false);
    EXPECT_EQ(rv::test::allocationsCounted(), 0);
    EXPECT_FALSE(solver.contacts().empty());
}

}  // namespace
}  // namespace fluidtest
