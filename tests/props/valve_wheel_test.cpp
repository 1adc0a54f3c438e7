// Level 8's valve wheel, tapped as a player taps it: a burst of taps a few frames apart punches
// it each time, and once the punches are over the wheel is back at its authored size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game_types.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_engine.h"
#include "props/pipe_rotate.h"
#include "support/build_list.h"
#include "support/shipped_level.h"

namespace fs = std::filesystem;

namespace {

using rv::test::shippedBuildIndex;

struct Level8 {
    rv::Session session;
    fs::path data = fs::temp_directory_path() / "rivulet-valve-wheel-test";

    Level8() {
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Log::setEcho(false);
        rv::Log::clear();
        std::string error;
        EXPECT_TRUE(session.start(rv::test::shippedLevelOptions("Scenes/Level8", data), error))
            << error;
    }
    ~Level8() { fs::remove_all(data); }
    rv::World& world() { return session.world(); }
    void frame() { session.step(1.0f / 60.0f); }
};

int tapsLogged() {
    int n = 0;
    for (const auto& line : rv::Log::lines())
        n += line.text == "Tapped";
    return n;
}

TEST(ValveWheel, ABurstOfTapsLeavesTheWheelAtItsAuthoredSize) {
    // Taps 2 to 8 frames apart: each starts a punch while the last one is still swinging.
    for (int gap : {2, 3, 5, 8}) {
        SCOPED_TRACE("taps " + std::to_string(gap) + " frames apart");
        Level8 level;
        ASSERT_GE(shippedBuildIndex("Scenes/Level8"), 0);
        for (int i = 0; i < 150; ++i)  // the goal view and the move into the play view
            level.frame();
        PipeRotationSwitch* wheel = nullptr;
        for (PipeRotationSwitch* s : level.world().findAll<PipeRotationSwitch>())
            if (s->object().name() == "Wheel") wheel = s;
        ASSERT_NE(wheel, nullptr);
        rv::Transform& t = wheel->transform();
        const rv::Vec3 authored = t.localScale();
        const float push = glm::length(wheel->punchForce);
        ASSERT_GT(push, 0.0f);

        float furthest = 0;
        const int taps = 5;
        for (int tap = 0; tap < taps; ++tap) {
            rv::Camera* camera = rv::Camera::main(level.world());
            ASSERT_NE(camera, nullptr);
            const rv::Vec3 s =
                camera->worldToScreenPoint(t.position(), level.world().input().screenSize());
            level.world().input().pointerPress({s.x, s.y});
            for (int f = 0; f < gap; ++f) {
                if (f == 1) level.world().input().pointerRelease({s.x, s.y});
                level.frame();
                furthest = std::max(furthest, glm::length(t.localScale() - authored));
            }
        }
        ASSERT_EQ(tapsLogged(), taps) << "every tap reached the wheel";
        for (int i = 0; i < 60; ++i)
            level.frame();
        EXPECT_FALSE(rv::TweenEngine::of(level.world()).isTweening(&t));
        const rv::Vec3 after = t.localScale();
        EXPECT_NEAR(after.x, authored.x, 1e-5f);
        EXPECT_NEAR(after.y, authored.y, 1e-5f);
        EXPECT_NEAR(after.z, authored.z, 1e-5f);
        // No punch goes further than its own push from the authored size.
        EXPECT_LE(furthest, push * 1.0001f);
    }
}

}  // namespace
