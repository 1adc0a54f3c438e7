// The camera rig: goal view first, play view after timeBeforeSwitch, end view on request; the
// phone set; the director driving the main camera from the live view.
#include <gtest/gtest.h>

#include "camera/camera_switch.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {

struct RigFixture {
    rv::World world;
    std::shared_ptr<SettingsSO> settings = std::make_shared<SettingsSO>();
    rv::Camera* main = nullptr;
    CameraSwitch* rig = nullptr;
    std::vector<rv::SceneObject*> cams;

    explicit RigFixture(int children, bool phone = false) {
        rv::Log::setEcho(false);
        rv::Log::clear();
        settings->mobileBuild = phone;
        rv::SceneObject& m = world.createObject("Main Camera");
        m.setTag("MainCamera");
        main = &m.addComponent<rv::Camera>();
        rv::SceneObject& r = world.createObject("Cameras");
        for (int i = 0; i < children; ++i) {
            rv::SceneObject& c = world.createObject("Cam " + std::to_string(i));
            c.transform().setParent(&r.transform());
            c.transform().setPosition({static_cast<float>(i) * 10, 0, -10});
            c.addComponent<rv::VirtualCamera>();
            cams.push_back(&c);
        }
        rig = &r.addComponent<CameraSwitch>();
        rig->settings = settings;
        rig->timeBeforeSwitch = 1.0f;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.step(0.02f);
    }
    std::vector<bool> active() {
        std::vector<bool> a;
        for (auto* c : cams)
            a.push_back(c->activeSelf());
        return a;
    }
};

TEST(CameraSwitchTest, GoalViewForTimeBeforeSwitchThenPlayThenEnd) {
    RigFixture f(3);
    f.world.step(0.02f);
    EXPECT_EQ(CameraSwitch::Instance(), f.rig);
    EXPECT_EQ(f.active(), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(f.cams[1]->getComponent<rv::VirtualCamera>()->nearClip, -10.0f);
    f.run(0.9f);
    EXPECT_EQ(f.active(), (std::vector<bool>{false, true, false}));
    f.run(0.2f);
    EXPECT_EQ(f.active(), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(f.cams[0]->getComponent<rv::VirtualCamera>()->nearClip, -10.0f);
    f.rig->EnableEndCam();
    EXPECT_EQ(f.active(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(f.rig->_endCam.get(), &f.cams[2]->transform());
}

TEST(CameraSwitchTest, EachSetUpSwitchesTheOtherSetOffOnTheFirstFrame) {
    // Desktop: the phone views 3 to 5 take no part; phones: the desktop views 0 to 2.
    RigFixture desk(6);
    desk.world.step(0.02f);
    EXPECT_EQ(desk.active(), (std::vector<bool>{false, true, false, false, false, false}));
    desk.run(1.2f);
    EXPECT_EQ(desk.active(), (std::vector<bool>{true, false, false, false, false, false}));
    desk.rig->EnableEndCam();
    EXPECT_EQ(desk.active(), (std::vector<bool>{false, false, true, false, false, false}));

    RigFixture f(6, true);
    f.world.step(0.02f);
    EXPECT_EQ(f.active(), (std::vector<bool>{false, false, false, false, true, false}));
    f.run(1.2f);
    EXPECT_EQ(f.rig->PlayCam(), &f.cams[3]->transform());
    EXPECT_EQ(f.rig->GoalCam(), &f.cams[4]->transform());
    EXPECT_EQ(f.rig->_endCam.get(), &f.cams[5]->transform());
    EXPECT_EQ(f.active(), (std::vector<bool>{false, false, false, true, false, false}));

    RigFixture missing(3, true);
    missing.run(1.2f);
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Warning, "Cameras for mobile view not found"));
    EXPECT_EQ(missing.rig->PlayCam(), nullptr);
    EXPECT_EQ(missing.active(), (std::vector<bool>{true, true, true}));  // nothing switched
}

TEST(CameraDirectorTest, TheMainCameraFollowsTheLiveViewWithAShortBlend) {
    RigFixture f(3);
    f.world.step(0.02f);
    f.world.step(0.02f);
    // The first live view is taken as it is: the goal camera at x = 10.
    EXPECT_NEAR(f.main->transform().position().x, 10.0f, 1e-4f);
    // A negative near clip on the view leaves the main camera's own.
    EXPECT_GT(f.main->nearClip, 0.0f);
    f.run(1.0f);  // play view (x = 0) goes live: a blend, not a cut
    const float mid = f.main->transform().position().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 10.0f);
    f.run(1.0f);
    EXPECT_NEAR(f.main->transform().position().x, 0.0f, 1e-4f);
}

}  // namespace
