// The camera rig: goal view first, play view after timeBeforeSwitch, end view on request; the
// phone set; the director driving the main camera from the live view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "camera/camera_follow.h"
#include "camera/camera_switch.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "support/still_water.h"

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

// A level three times as wide as it is high, seen through a play view that rides on a follow
// rig: water placed by hand (no fluid steps), so the rig's moves are the follow's alone.
struct WideFixture {
    rv::World world;
    std::shared_ptr<SettingsSO> settings = std::make_shared<SettingsSO>();
    std::optional<rv::test::StillWater> water;  // made after the main camera
    CameraSwitch* rig = nullptr;
    CameraFollow* follow = nullptr;
    rv::Camera* main = nullptr;
    rv::VirtualCamera* lens = nullptr;

    WideFixture(rv::Vec2 screen, bool followView, float followWidth = 0) {
        rv::Log::setEcho(false);
        world.input().setScreenSize(screen);
        rv::SceneObject& m = world.createObject("Main Camera");
        m.setTag("MainCamera");
        main = &m.addComponent<rv::Camera>();
        water.emplace(world, 10);
        rv::SceneObject& r = world.createObject("Cameras");
        rv::SceneObject& play = world.createObject("Play Rig");
        play.transform().setParent(&r.transform());
        play.transform().setPosition({-10, 3, 0});  // starts left of where the view may go
        follow = &play.addComponent<CameraFollow>();
        follow->solver.reset(water->solver);
        follow->boxSize = {200, 100, 1};
        follow->distanceBeforeMove = 3;
        follow->followSpeedX = 0.8f;
        follow->followSpeedY = 0;
        follow->XPosOffset = 0;
        follow->XPosMax = 1000;
        rv::SceneObject& l = world.createObject("Play");
        l.transform().setParent(&play.transform());
        l.transform().setLocalPosition({0, 0, -17});
        lens = &l.addComponent<rv::VirtualCamera>();
        lens->fieldOfView = 50;
        for (const char* name : {"Goal", "End"}) {
            rv::SceneObject& c = world.createObject(name);
            c.transform().setParent(&r.transform());
            c.transform().setPosition({40, 2, -9});
            c.addComponent<rv::VirtualCamera>().fieldOfView = 50;
        }
        rig = &r.addComponent<CameraSwitch>();
        rig->settings = settings;
        rig->playBoundsMin = {0, -2};
        rig->playBoundsMax = {36, 10};
        rig->frameFill = 0.95f;
        rig->frameTopClear = 0.1f;
        rig->playFollow = followView;
        rig->playFollowWidth = followWidth;
        world.step(0.0f);
    }
    void waterAt(rv::Vec2 p) { water->onlyAt(p); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.step(0.02f);
    }
    // The ground's plane as the main camera shows it: world x at the screen's left and right
    // edges, y at its bottom and at the band kept clear at the top.
    rv::Vec4 seen() {
        const rv::Vec2 size = world.input().screenSize();
        const rv::Vec3 eye = main->transform().position();
        const float half = -eye.z * std::tan(0.5f * main->fieldOfView * rv::kDegToRad);
        const float aspect = size.x / size.y;
        return {eye.x - half * aspect, eye.x + half * aspect, eye.y - half,
                eye.y + half * (1 - 2 * rig->frameTopClear)};
    }
};

TEST(CameraSwitchTest, AWideLevelsPlayViewFramesItsHeightAndFollowsTheWaterWithinItsSides) {
    for (const rv::Vec2 screen : {rv::Vec2(1280, 720), rv::Vec2(390, 844)}) {
        SCOPED_TRACE(screen.x);
        // An upright phone sees at least 14 units of the level's width.
        WideFixture f(screen, true, screen.x < screen.y ? 14.0f : 0.0f);
        f.run(2.0f);  // the goal view, then the play view and the director's blend
        rv::Vec4 s = f.seen();
        // The whole height is in view below the band at the top; the view stands at the left
        // side, where the rig started beyond it.
        EXPECT_LE(s.z, -2.0f);
        EXPECT_GE(s.w, 10.0f - 1e-3f);
        EXPECT_NEAR(s.x, 0.0f, 1e-3f);
        EXPECT_LT(s.y, 36.0f);
        const float width = s.y - s.x;
        if (screen.x < screen.y) {
            EXPECT_GE(width, 14.0f);
        }
        // Water within the dead zone of the rig: the view stays.
        const float x0 = f.follow->transform().position().x;
        f.waterAt({x0 + 2.0f, 3.0f});
        f.run(1.0f);
        EXPECT_NEAR(f.follow->transform().position().x, x0, 1e-4f);
        // Water running off to the right, past the dead zone: the view follows it ...
        f.waterAt({20.0f, 3.0f});
        f.run(0.5f);
        const float moved = f.seen().x;
        EXPECT_GT(moved, 0.5f);
        EXPECT_LT(f.seen().y, 36.0f + 1e-3f);
        // ... and at the level's far end it stops with the right side at the edge of the screen.
        f.waterAt({60.0f, 3.0f});
        f.run(8.0f);
        s = f.seen();
        EXPECT_NEAR(s.y, 36.0f, 1e-3f);
        EXPECT_NEAR(s.y - s.x, width, 1e-3f);
        EXPECT_GE(s.w, 10.0f - 1e-3f);
        // Back to the left: it follows back, never past the left side.
        f.waterAt({-30.0f, 3.0f});
        f.run(8.0f);
        EXPECT_NEAR(f.seen().x, 0.0f, 1e-3f);
    }
}

TEST(CameraSwitchTest, WithoutFollowingThePlayViewFramesTheWholeLevelAndStaysPut) {
    WideFixture f({1280, 720}, false);
    f.run(2.0f);
    const rv::Vec4 s = f.seen();
    EXPECT_LE(s.x, 0.0f);
    EXPECT_GE(s.y, 36.0f);
    f.waterAt({30.0f, 3.0f});
    f.run(2.0f);
    EXPECT_NEAR(f.seen().x, s.x, 1e-4f);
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
