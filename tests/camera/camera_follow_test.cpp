// Following the water: the dead zone, the eased x and y, the right-hand limit, and no water.
#include <gtest/gtest.h>

#include "camera/camera_follow.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "support/still_water.h"

namespace {

struct FollowFixture {
    rv::World world;
    rv::test::StillWater water{world, 10};
    CameraFollow* follow = nullptr;

    FollowFixture() {
        rv::Log::setEcho(false);
        rv::SceneObject& rig = world.createObject("Rig");
        follow = &rig.addComponent<CameraFollow>();
        follow->solver.reset(water.solver);
        follow->boxSize = {100, 100, 1};
        follow->YPosOffset = 0;
        follow->XPosOffset = 0;
        world.step(0.0f);
    }
    // The average of the water is where one particle sits; physics steps without a step of the
    // fluid itself (no updater), so it stays put.
    void waterAt(rv::Vec2 p) { water.onlyAt(p); }
    rv::Vec3 rig() { return follow->transform().position(); }
};

TEST(CameraFollowTest, NoWaterNoMove) {
    FollowFixture f;
    for (int i = 0; i < 10; ++i)
        f.world.step(0.02f);
    EXPECT_EQ(f.rig(), rv::Vec3(0, 0, 0));
}

TEST(CameraFollowTest, DeadZoneThenEasedMoves) {
    FollowFixture f;
    f.waterAt({0.5f, 0});
    for (int i = 0; i < 10; ++i)
        f.world.step(0.02f);
    EXPECT_EQ(f.rig(), rv::Vec3(0, 0, 0));  // 0.5 away: inside the dead zone
    f.waterAt({1.5f, 1.5f});
    f.world.step(0.02f);  // the physics step gathers; the frame moves
    // x moves 1.6 % (0.8 × 0.02) and y 0.4 % (0.2 × 0.02) of the way per 0.02 s frame.
    EXPECT_NEAR(f.rig().x, 1.5f * 0.016f, 1e-4f);
    EXPECT_NEAR(f.rig().y, 1.5f * 0.004f, 1e-4f);
    // A frame of 2 s moves x all the way (the factor is clamped to 1).
    f.world.time().maximumDeltaTime = 5.0f;
    f.world.step(2.0f);
    EXPECT_NEAR(f.rig().x, 1.5f, 1e-3f);
}

TEST(CameraFollowTest, TheRightHandLimitHoldsForGood) {
    FollowFixture f;
    f.follow->XPosOffset = 2.0f;
    f.follow->followSpeedX = 1000.0f;  // jump straight to the target, to read it
    f.waterAt({27.0f, 0});
    f.world.step(0.02f);
    EXPECT_NEAR(f.rig().x, 29.0f, 1e-3f);  // the first time: limit + 2
    EXPECT_TRUE(f.follow->stopMovingBack);
    f.waterAt({10.0f, 0});
    f.world.step(0.02f);
    EXPECT_NEAR(f.rig().x, 30.0f, 1e-3f);  // from then on: limit + 3, even as the water goes back
}

}  // namespace
