// The director: the main camera follows the live virtual camera (the newest active one), cutting
// to the first and blending to the next, with the live camera's field of view and near clip.
#include "platform/director/virtual_camera.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

// Holds a world with one main camera, whose near clip of 0.5 differs from the 0 and 2 the views
// use, so a test can tell whether it was kept or replaced.
class DirectorTest : public ::testing::Test {
  protected:
    DirectorTest() {
        rv::SceneObject& o = world.createObject("Main Camera");
        o.setTag("MainCamera");
        main = &o.addComponent<rv::Camera>();
        main->nearClip = 0.5f;
    }

    // The order of calls matters: the newest active view is the live one. Views differ in x alone,
    // so the main camera's x tells how far a blend has come.
    rv::VirtualCamera& view(const char* name, float x, float fov, float nearClip) {
        rv::SceneObject& o = world.createObject(name);
        o.transform().setPosition({x, 0, 0});
        rv::VirtualCamera& v = o.addComponent<rv::VirtualCamera>();
        v.fieldOfView = fov;
        v.nearClip = nearClip;
        return v;
    }

    float mainX() { return main->transform().position().x; }

    rv::World world;
    rv::Camera* main = nullptr;
};

TEST_F(DirectorTest, TheFirstViewIsCutToAndTheNextBlendedToOverTheBlendTime) {
    view("Goal", 10, 40, 0);
    world.step(0.02f);
    EXPECT_FLOAT_EQ(mainX(), 10);
    EXPECT_FLOAT_EQ(main->fieldOfView, 40);
    EXPECT_FLOAT_EQ(main->nearClip, 0.5f) << "a near clip of 0 leaves the camera's own";
    EXPECT_FALSE(rv::CameraDirector::of(world).blending());

    rv::VirtualCamera& play = view("Play", 20, 80, 2);
    // Taken from the director, so the half-way and end checks hold if the blend time is changed.
    const float blend = rv::CameraDirector::of(world).blendSeconds;
    world.step(blend / 2);
    // Half-way through an ease in and out is half-way along.
    EXPECT_NEAR(mainX(), 15, 1e-3f);
    // Half of the way from 40 to 80, as x is half of the way from 10 to 20.
    EXPECT_NEAR(main->fieldOfView, 60, 1e-3f);
    EXPECT_TRUE(rv::CameraDirector::of(world).blending());
    EXPECT_EQ(rv::CameraDirector::of(world).live(), &play);
    // The two halves add up to the whole blend, so the values must now be the new view's own, near
    // clip included.
    world.step(blend / 2);
    EXPECT_FLOAT_EQ(mainX(), 20);
    EXPECT_FLOAT_EQ(main->fieldOfView, 80);
    EXPECT_FLOAT_EQ(main->nearClip, 2);
    EXPECT_FALSE(rv::CameraDirector::of(world).blending());
}

TEST_F(DirectorTest, SwitchingTheLiveViewOffHandsBackToTheOther) {
    rv::VirtualCamera& goal = view("Goal", 10, 40, 0);
    // Both views exist before the first step, so the director cuts straight to the newer one and
    // never shows the other.
    rv::VirtualCamera& play = view("Play", 20, 80, 0);
    world.step(0.02f);
    EXPECT_EQ(rv::CameraDirector::of(world).live(), &play) << "the newest active view is live";
    play.object().setActive(false);
    // Sixty steps of 0.02 s make 1.2 s, time for the blend back to finish, so x can be expected at
    // 10 itself and not merely near it.
    for (int i = 0; i < 60; ++i)
        world.step(0.02f);
    EXPECT_EQ(rv::CameraDirector::of(world).live(), &goal);
    EXPECT_FLOAT_EQ(mainX(), 10);
}

}  // namespace
