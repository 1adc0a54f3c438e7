// The edit mode in the window, driven by the window's own events: E pauses the level and shows
// it as its file has it, a drag moves a ground point without reaching the game, S saves a file
// that the content check passes, and E plays the level from the edited state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "editor/edit_mode.h"
#include "game/game_types.h"
#include "ground/touch_control.h"
#include "platform/app/session.h"
#include "platform/app/window_front_end.h"
#include "platform/assets/build_list.h"
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/spline/spline.h"
#include "support/fresh_folder.h"
#include "support/offscreen_window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 360;

// A left-button event at view pixel `view` (from the bottom left, as the game counts).
void pushMouse(Uint32 type, rv::Vec2 view) {
    rv::test::pushMouse(type, static_cast<int>(view.x), kHeight - static_cast<int>(view.y));
}

// The dip of the first level's ground, as the edit mode and the level have it.
EditHandle dipHandle(const LevelEdit& level) {
    for (const EditHandle& h : level.handles())
        if (h.name == "Ground/Spline 0 point 1") return h;
    ADD_FAILURE() << "no dip";
    return {};
}

TEST(EditModeWindow, EditsSavesAndPlaysTheLevelAsEdited) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    const fs::path dir = rv::test::freshFolder("rivulet-edit-mode-window");
    fs::copy(RIVULET_SOURCE_ASSETS, dir / "assets", fs::copy_options::recursive);
    rv::Session::setStartHook([](rv::Session& session, const rv::Options& options) {
        EditMode::attach(session, options.edit);
    });
    rv::Options options;
    options.assetDir = (dir / "assets").string();
    options.start = 1;  // Level 1
    options.edit = true;
    options.width = kWidth;
    options.height = kHeight;
    options.dataDir = (dir / "data").string();
    auto play = rv::test::openOffscreenWindow(options);
    ASSERT_TRUE(play);
    rv::World& world = play->session().world();
    EditMode* mode = world.findService<EditMode>();
    ASSERT_TRUE(mode);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(play->frame());
    };
    frames(5);
    ASSERT_TRUE(mode->editing());
    ASSERT_TRUE(mode->level());
    const double paused = world.time().time;
    frames(5);
    EXPECT_EQ(world.time().time, paused);
    EXPECT_NE(mode->panelText().find("EDIT Scenes/Level1"), std::string::npos);

    // Drag the dip up by 2 units on the level's plane.
    const EditHandle dip = dipHandle(*mode->level());
    rv::Camera* camera = rv::Camera::main(world);
    ASSERT_TRUE(camera);
    auto onScreen = [&](rv::Vec3 p) {
        return rv::Vec2(camera->worldToScreenPoint(p, world.input().screenSize()));
    };
    const rv::Vec2 from = onScreen(dip.world);
    const rv::Vec2 to = onScreen(dip.world + rv::Vec3(0, 2, 0));
    pushMouse(SDL_MOUSEBUTTONDOWN, from);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        pushMouse(SDL_MOUSEMOTION, glm::mix(from, to, i / 10.0f));
        frames(1);
    }
    pushMouse(SDL_MOUSEBUTTONUP, to);
    frames(5);
    const EditHandle moved = dipHandle(*mode->level());
    // Within a pixel of where the pointer let go.
    EXPECT_NEAR(moved.world.y, dip.world.y + 2, 0.1);
    EXPECT_NEAR(moved.world.x, dip.world.x, 0.1);
    // None of it reached the game: the player's drag state is untouched.
    TouchControl* touch = world.findFirst<TouchControl>();
    ASSERT_TRUE(touch);
    EXPECT_LT(touch->NearestPointIndex(), 0);

    rv::test::tapKey(SDLK_s);
    frames(2);
    EXPECT_FALSE(mode->level()->changedSinceSave());
    for (const rv::ContentProblem& p : rv::checkContent(dir / "assets"))
        ADD_FAILURE() << p.text();
    std::ifstream saved(dir / "assets/Scenes/Level1.json");
    const std::string text{std::istreambuf_iterator<char>(saved), {}};
    EXPECT_NE(text.find("\"generated\""), std::string::npos);

    // Play (the last button of the bar along the bottom): time runs again and the level stands
    // as edited.
    const rv::Vec2 playButton(kWidth * 11.5f / 12.0f, kHeight * 0.03f);
    pushMouse(SDL_MOUSEBUTTONDOWN, playButton);
    frames(1);
    pushMouse(SDL_MOUSEBUTTONUP, playButton);
    frames(30);
    EXPECT_FALSE(mode->editing());
    EXPECT_GT(world.time().time, paused);
    touch = world.findFirst<TouchControl>();
    ASSERT_TRUE(touch);
    ASSERT_FALSE(touch->allSplines.empty());
    EXPECT_NEAR(touch->allSplines[0]->getPointPosition(1).y, moved.world.y, 1e-3);

    // Back in the edit mode the file is read afresh when nothing is left unsaved: here the
    // level's file changed on disk meanwhile (its tool wrote it anew, say).
    std::string problem;
    auto onDisk = LevelEdit::fromFile(dir / "assets/Scenes/Level1.json", problem);
    ASSERT_TRUE(onDisk) << problem;
    ASSERT_TRUE(onDisk->move(dipHandle(*onDisk).target, {2.5f, 1.5f}));
    ASSERT_TRUE(onDisk->save(dir / "assets/Scenes/Level1.json", problem)) << problem;
    rv::test::tapKey(SDLK_e);
    frames(5);
    ASSERT_TRUE(mode->editing());
    EXPECT_NEAR(dipHandle(*mode->level()).world.y, 1.5, 1e-4);

    // A file that is no longer a scene cannot be edited: said on screen, the game plays on.
    rv::test::tapKey(SDLK_e);
    frames(5);
    std::ofstream(dir / "assets/Scenes/Level1.json") << "{\"name\": \"Level1\", \"objects\": [";
    rv::test::tapKey(SDLK_e);
    frames(5);
    EXPECT_FALSE(mode->editing());
    EXPECT_NE(mode->panelText().find("Cannot edit Scenes/Level1"), std::string::npos)
        << mode->panelText();

    play.reset();
    rv::Session::setStartHook(nullptr);
    fs::remove_all(dir);
}

}  // namespace
