// A session recorded in the window (--record) replays headless to the same state: the pointer
// and key events the window hands the game are written frame by frame, and the recording steps
// fixed frames so that its replay is the same run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/game_types.h"
#include "ground/touch_control.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/app/window_front_end.h"
#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/spline/spline.h"
#include "support/fresh_folder.h"
#include "support/offscreen_window.h"

namespace fs = std::filesystem;

namespace {

// Plays a drag and a key tap through SDL events in an offscreen window, then feeds the recorded
// file to a headless session and compares the ground points of both runs. The size is fixed
// because recorded positions are pixels, which mean the same place only on a screen of the same
// size. The window run has to be finished and its ground copied out before the window is destroyed
// and the recording loaded.
constexpr int kWidth = 480, kHeight = 270;

// Puts the points of all splines in one list, in the order of allSplines, so that lists taken at
// different times or from two sessions can be compared index by index. Without a TouchControl the
// list is empty.
std::vector<rv::Vec3> groundPoints(rv::World& world) {
    std::vector<rv::Vec3> points;
    if (TouchControl* touch = world.findFirst<TouchControl>())
        for (rv::Spline* spline : touch->allSplines)
            for (int i = 0; i < spline->pointCount(); ++i)
                points.push_back(spline->getPointPosition(i));
    return points;
}

// The view pixel (from the bottom left) of the first ground point the player may move.
rv::Vec2 movablePoint(rv::World& world) {
    TouchControl* touch = world.findFirst<TouchControl>();
    rv::Camera* camera = rv::Camera::main(world);
    // A negative position means that no point was found; the test checks for it before it presses.
    if (!touch || !camera) return {-1, -1};
    int global = 0;
    // The pinned indexes count through all splines in a row: if the first has 5 points, point 0 of
    // the second is number 5. global is raised in the loop header, so a pinned point that is
    // skipped still counts.
    for (rv::Spline* spline : touch->allSplines)
        for (int i = 0; i < spline->pointCount(); ++i, ++global) {
            const auto& pinned = touch->immovablePointsIndexes;
            if (std::find(pinned.begin(), pinned.end(), global) != pinned.end()) continue;
            const rv::Vec3 s =
                camera->worldToScreenPoint(spline->getPointPosition(i), world.input().screenSize());
            return {s.x, s.y};
        }
    return {-1, -1};
}

using rv::test::pushKey;
using rv::test::pushMouse;

TEST(WindowRecordingTest, ADragRecordedInTheWindowReplaysHeadlessToTheSameGround) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    const fs::path dir = rv::test::freshFolder("rivulet-window-recording");
    rv::Options options;
    options.assetDir = RIVULET_SOURCE_ASSETS;
    options.start = 1;  // Level 1
    options.width = kWidth;
    options.height = kHeight;
    // The replay gets a different data folder, so it cannot start from progress saved by the
    // window run.
    options.dataDir = (dir / "window-data").string();
    options.recordFile = (dir / "recorded.txt").string();

    // SDL's offscreen driver: the same window front end, no display.
    auto play = rv::test::openOffscreenWindow(options);
    ASSERT_TRUE(play);
    std::string error;

    // Press on a movable ground point, drag it up, let go; tap a key that the game ignores.
    constexpr long kFrames = 150;
    rv::Vec2 at{-1, -1};
    std::vector<rv::Vec3> before;
    // Counted from 1 like the frames in the recording: an event pushed before the 60th frame is
    // written as frame 60.
    for (long f = 1; f <= kFrames; ++f) {
        rv::World& world = play->session().world();
        if (f == 60) {
            before = groundPoints(world);
            at = movablePoint(world);
            ASSERT_GE(at.x, 0);
            // SDL counts y from the top and the game from the bottom, so a point at y 100 is
            // pressed at 270 - 100 = 170.
            pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x),
                      kHeight - static_cast<int>(at.y));
        } else if (f > 60 && f <= 90) {
            // Two pixels further up each frame: 2 at frame 61, 60 at frame 90. The release at
            // frame 91 is at that last position, so it adds no movement.
            pushMouse(SDL_MOUSEMOTION, static_cast<int>(at.x),
                      kHeight - static_cast<int>(at.y) - 2 * static_cast<int>(f - 60));
        } else if (f == 91) {
            pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x),
                      kHeight - static_cast<int>(at.y) - 60);
        } else if (f == 100) {
            pushKey(SDL_KEYDOWN, SDLK_q);
        } else if (f == 104) {
            pushKey(SDL_KEYUP, SDLK_q);
        }
        ASSERT_TRUE(play->frame());
    }
    // Copied now, since play.reset() below destroys the session and its world.
    const std::vector<rv::Vec3> windowGround = groundPoints(play->session().world());
    ASSERT_TRUE(play->finish(error)) << error;
    play.reset();
    ASSERT_EQ(before.size(), windowGround.size());
    float moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, glm::distance(before[i], windowGround[i]));
    // Without this check, a press that missed the ground would leave both runs unchanged and the
    // comparison at the end would prove nothing.
    EXPECT_GT(moved, 0.1f) << "the drag moved no ground point";

    const auto script = rv::InputScript::load(options.recordFile, error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 34u);  // down, 30 moves, up, key, keyup
    // The recording holds the game's coordinates, so the flip made for SDL has to cancel out: y
    // 100 was pushed as 170 and is written as 100 again.
    EXPECT_EQ(rv::InputScript::formatEvent(script->events().front()),
              "60 down " + std::to_string(static_cast<int>(at.x)) + " " +
                  std::to_string(static_cast<int>(at.y)));
    EXPECT_EQ(rv::InputScript::formatEvent(script->events()[32]), "100 key Q");
    EXPECT_EQ(rv::InputScript::formatEvent(script->events()[33]), "104 keyup Q");
    std::ifstream in(options.recordFile);
    std::string comment, replay;
    std::getline(in, comment);
    // The second line of the file gives the options for replaying it, and they must match the
    // size, start level and frame count used here.
    std::getline(in, replay);
    EXPECT_NE(replay.find("--start 1 --size 480x270 --input FILE --frames 150"), std::string::npos)
        << replay;

    rv::Options headless = options;
    headless.headless = true;
    // Left set, the name would still point at the recording that is being replayed.
    headless.recordFile.clear();
    headless.dataDir = (dir / "headless-data").string();
    rv::Session session;
    ASSERT_TRUE(session.start(headless, error)) << error;
    for (long f = 1; f <= kFrames; ++f) {
        // Input goes in before the step of the same frame, as in the window loop above, where
        // events are pushed before frame(). The other way round, each event would act a frame
        // late.
        script->apply(f, session.world().input());
        session.step(headless.frameTime);
    }
    const std::vector<rv::Vec3> replayed = groundPoints(session.world());
    ASSERT_EQ(replayed.size(), windowGround.size());
    // Exact equality on purpose: with the same input and the same fixed frames, even the last bit
    // must agree.
    for (size_t i = 0; i < replayed.size(); ++i)
        EXPECT_EQ(replayed[i], windowGround[i]) << "ground point " << i;
    fs::remove_all(dir);
}

}  // namespace
