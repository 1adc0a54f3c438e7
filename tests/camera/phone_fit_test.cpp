// Level 1 in the phone set on an upright screen: the play and end views open wide enough to show
// the whole level across the screen; sideways, and on the desktop, the authored lenses stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "camera/camera_switch.h"
#include "game/game_types.h"
#include "goal/goal_score.h"
#include "ground/touch_control.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_object.h"

namespace {

// Starts the first level headless for a given screen and phone setting, then judges the cameras by
// where the level lands on that screen. A Level1 sets up the session in its constructor, moves it
// on in fixed steps with play(), and turns level points into screen x values with levelOnScreen().
// The tests compare those values with the screen edges, or compare lens angles before and after
// playing. One of them changes the screen size in mid-play to see the view follow.
struct Level1 {
    rv::Session session;
    std::filesystem::path data;

    Level1(bool phone, rv::Vec2 screen) {
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Log::setEcho(false);
        rv::Log::clear();
        rv::Options options;
        options.headless = true;
        options.assetDir = RIVULET_SOURCE_ASSETS;
        options.start = 1;
        options.width = static_cast<int>(screen.x);
        options.height = static_cast<int>(screen.y);
        // Override values travel as text, so the flag is spelled out. It goes in with the start
        // options, because the session is started from them further down.
        options.overrides.push_back(
            {"Settings/GameSettings", "mobileBuild", phone ? "true" : "false"});
        // The folder has a fixed name, so data left by an earlier run is wiped before the session
        // starts. Since every Level1 uses this same path, keep only one alive at a time.
        data = std::filesystem::temp_directory_path() / "rivulet-phone-fit-test";
        std::filesystem::remove_all(data);
        options.dataDir = data.string();
        std::string error;
        // ASSERT macros return from the function and cannot be used in a constructor, so a failed
        // start is recorded here and the test runs on.
        EXPECT_TRUE(session.start(options, error)) << error;
        // levelOnScreen() projects with the input's screen size, so it has to match the width and
        // height given in the options.
        session.world().input().setScreenSize(screen);
    }
    ~Level1() { std::filesystem::remove_all(data); }

    void play(float seconds) {
        // The frame count is cut to a whole number: 1.5 s gives 90 steps, 3 s gives 180.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            session.step(1.0f / 60.0f);
    }
    rv::World& world() { return session.world(); }

    // Screen x of every ground point and of the goal's walls, through the main camera.
    std::vector<float> levelOnScreen() {
        std::vector<float> xs;
        rv::Camera* camera = rv::Camera::main(world());
        TouchControl* touch = world().findFirst<TouchControl>();
        if (!camera || !touch) return xs;
        const rv::Vec2 screen = world().input().screenSize();
        for (const rv::SplineControlPoint& p : *touch->allSplinePoints)
            xs.push_back(camera->worldToScreenPoint(p.position, screen).x);
        // A missing goal or wall is skipped without an error, so the list may hold ground points
        // alone.
        if (rv::Transform* goal = touch->goal.get())
            for (const char* wall : {"Left Wall", "Right Wall"})
                if (rv::Transform* w = goal->find(wall))
                    xs.push_back(camera->worldToScreenPoint(w->position(), screen).x);
        return xs;
    }
};

TEST(PhoneFit, UprightThePlayAndEndViewsShowTheWholeLevel) {
    const rv::Vec2 upright{390, 844};
    Level1 level(true, upright);
    ASSERT_NE(CameraSwitch::Instance(), nullptr);
    level.play(3.0f);  // the goal view, the switch, the blend into the play view
    const std::vector<float> play = level.levelOnScreen();
    // levelOnScreen() returns an empty list when the camera or the touch control is missing, and
    // the loop below would then pass without checking a single point.
    ASSERT_GE(play.size(), 4u);
    for (float x : play) {
        EXPECT_GT(x, 0.0f);
        EXPECT_LT(x, upright.x);
    }
    // Not a wide shot of the sky: the level spans most of the screen.
    const auto [lo, hi] = std::minmax_element(play.begin(), play.end());
    // With a width of 390 the level has to span more than 234 pixels.
    EXPECT_GT(*hi - *lo, 0.6f * upright.x);

    CameraSwitch::Instance()->EnableEndCam();
    level.play(1.5f);
    for (float x : level.levelOnScreen()) {
        EXPECT_GT(x, 0.0f);
        EXPECT_LT(x, upright.x);
    }
}

TEST(PhoneFit, SidewaysAndOnTheDesktopTheAuthoredLensesStay) {
    struct Case {
        const char* what;
        bool phone;
        rv::Vec2 screen;
    };
    // The last case has the same 390 by 844 screen as the upright phone test, so only the phone
    // setting differs: a narrow shape alone must not change the lenses.
    const Case cases[] = {
        {"phone held sideways", true, {844, 390}},
        {"desktop window", false, {1280, 720}},
        {"narrow desktop window", false, {390, 844}},
    };
    for (const Case& c : cases) {
        Level1 level(c.phone, c.screen);
        std::vector<float> authored;
        // The angles are read before the first play() step, while no frame stepped by the test can
        // have changed them.
        for (rv::VirtualCamera* v : level.world().findAll<rv::VirtualCamera>(true))
            authored.push_back(v->fieldOfView);
        level.play(3.0f);
        std::vector<float> now;
        for (rv::VirtualCamera* v : level.world().findAll<rv::VirtualCamera>(true))
            now.push_back(v->fieldOfView);
        EXPECT_EQ(now, authored) << c.what;
        // Two empty lists would also compare equal, so the level must really have virtual cameras.
        EXPECT_FALSE(authored.empty()) << c.what;
    }
}

TEST(PhoneFit, TurningThePhoneUprightWidensTheLiveView) {
    Level1 level(true, {844, 390});
    level.play(3.0f);
    rv::Camera* camera = rv::Camera::main(level.world());
    ASSERT_NE(camera, nullptr);
    const float sideways = camera->fieldOfView;
    // Only the input's size changes, while the options still hold 844 by 390. The view has to
    // follow the size during play and not just the one at start.
    level.world().input().setScreenSize({390, 844});
    level.play(1.0f);
    // The margin of 5 keeps a slight drift of the lens from passing as a widened view.
    EXPECT_GT(camera->fieldOfView, sideways + 5.0f);
    for (float x : level.levelOnScreen()) {
        EXPECT_GT(x, 0.0f);
        EXPECT_LT(x, 390.0f);
    }
}

}  // namespace
