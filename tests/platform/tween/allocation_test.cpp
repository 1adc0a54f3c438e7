// Once tweens are made, the frame's update allocates nothing.
#include <gtest/gtest.h>

#include <memory>

#include "support/allocation_counter.h"
#include "tween_fixture.h"

namespace rv::test {
namespace {

TEST(AllocationCounterTest, CountsWhatIsAllocatedWhileOn) {
    // The counter is linked from tests/support: if it did not replace operator new, the test
    // below could not fail.
    countAllocations(true);
    auto made = std::make_unique<int>(1);
    countAllocations(false);
    auto uncounted = std::make_unique<int>(2);
    EXPECT_EQ(allocationsCounted(), 1);
}

TEST_F(TweenTest, UpdateDoesNotAllocate) {
    Thing a, b, c;
    int calls = 0;
    tweenX(a, 10, 0.5f).setLoops(Tween::kForever, LoopType::Incremental).onUpdate([&] { ++calls; });
    tweens.punch(
        &c, c.life, [&] { return c.v; }, [&](const Vec3& v) { c.v = v; }, Vec3(1, 1, 1), 0.3f);
    Sequence& s = tweens.sequence();
    s.append(tweenY(b, 1, 0.25f));
    s.appendCallback([&] { ++calls; });
    s.append(tweenY(b, 0, 0.25f).setDelay(0.1f));
    s.setLoops(Tween::kForever);
    tweens
        .to(
            &b.q, b.life, [&] { return b.q; }, [&](const Quat& q) { b.q = q; },
            quatAngleAxis(90, Vec3(0, 0, 1)), 1.0f)
        .setLoops(4, LoopType::Yoyo)
        .setId("spin");
    run(0.1f);  // everything started
    countAllocations(true);
    run(5.0f, 300);
    countAllocations(false);
    EXPECT_EQ(allocationsCounted(), 0);
    EXPECT_GT(calls, 300);
}

}  // namespace
}  // namespace rv::test
