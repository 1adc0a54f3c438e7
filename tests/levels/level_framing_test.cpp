// Every view frames what it shows to the screen, whatever its shape: on an upright phone, a
// sideways one, a square tablet or a wide monitor, the level (its ground, the goal's glass and
// every spout and bubble, with a margin) fills most of the screen along the axis that binds and
// nothing of it is cut off; at the end, once the ground has gone, the glass and the meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <tuple>

#include "camera/camera_follow.h"
#include "camera/camera_switch.h"
#include "goal/goal_score.h"
#include "ground/spline_icons.h"
#include "ground/touch_control.h"
#include "levels/level_harness.h"
#include "platform/app/session.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/text/font_library.h"
#include "platform/text/world_text.h"

namespace {

using namespace level_test;

struct Screen {
    const char* name;
    int width, height;
};

const Screen kScreens[] = {
    {"9x21", 390, 910},  {"Phone", 390, 844},    {"3x4", 768, 1024},  {"1x1", 800, 800},
    {"16x9", 1280, 720}, {"Sideways", 844, 390}, {"21x9", 1260, 540},
};

// A rectangle of world x, y.
struct Box {
    rv::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    void take(rv::Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

// The level as a player must see it: its ground's control points, the goal's solid walls and
// floor, and every emitter (spouts and bubbles).
// The goal's glass: its solid walls and floor.
void takeGlass(rv::World& world, Box& box) {
    TouchControl* touch = world.findFirst<TouchControl>();
    if (!touch) return;
    if (rv::Transform* goal = touch->goal.get())
        for (rv::BoxCollider* wall : goal->object().getComponentsInChildren<rv::BoxCollider>())
            if (!wall->isTrigger && wall->getComponent<rv::FluidCollider>() &&
                wall->transform().parent() == goal) {
                const rv::Vec2 c(wall->transform().position());
                const rv::Vec2 half = rv::Vec2(wall->size) * 0.5f;
                box.take(c - half);
                box.take(c + half);
            }
}

Box levelBox(rv::World& world) {
    Box box;
    TouchControl* touch = world.findFirst<TouchControl>();
    if (!touch) return box;
    for (const rv::SplineControlPoint& p : *touch->allSplinePoints)
        box.take(rv::Vec2(p.position));
    takeGlass(world, box);
    for (rv::FluidEmitter* e : world.findAll<rv::FluidEmitter>(true))
        box.take(rv::Vec2(e->transform().position()));
    return box;
}

// The meter in its place beside the goal: its board and the bucket.
void takeMeter(rv::World& world, Box& box) {
    GoalScore* goal = world.findFirst<GoalScore>();
    if (!goal || !goal->meter) return;
    for (const char* part : {"Board", "Bucket"})
        if (rv::Transform* t = goal->meter->find(part)) {
            const rv::Vec2 c(t->position());
            const rv::Vec2 half = rv::Vec2(t->localScale()) * 0.5f;
            box.take(c - half);
            box.take(c + half);
        }
}

// What the live view frames: the play view's rectangle, or the end view's once it is live.
Box framedBounds(rv::World& world, bool end) {
    Box box;
    if (CameraSwitch* rig = world.findFirst<CameraSwitch>()) {
        box.take(end ? rig->endBoundsMin : rig->playBoundsMin);
        box.take(end ? rig->endBoundsMax : rig->playBoundsMax);
    }
    return box;
}

// "" when `box` (what a player must see) lies on screen below the band kept clear for the
// buttons at the top, and the level's framed rectangle spans at least 85 % of the screen along
// the axis that binds.
std::string framingProblem(rv::World& world, const Box& box, bool end = false) {
    rv::Camera* camera = rv::Camera::main(world);
    CameraSwitch* rig = world.findFirst<CameraSwitch>();
    if (!camera || !rig) return "no camera";
    const rv::Vec2 size = world.input().screenSize();
    const float top = size.y * (1.0f - rig->frameTopClear);
    const rv::Vec3 a = camera->worldToScreenPoint({box.lo.x, box.lo.y, 0}, size);
    const rv::Vec3 b = camera->worldToScreenPoint({box.hi.x, box.hi.y, 0}, size);
    std::string out;
    if (a.x < -0.5f || a.y < -0.5f || b.x > size.x + 0.5f || b.y > top + 0.5f)
        out += "cut off (on screen from " + std::to_string(a.x) + ", " + std::to_string(a.y) +
               " to " + std::to_string(b.x) + ", " + std::to_string(b.y) + "); ";
    const Box framed = framedBounds(world, end);
    const rv::Vec3 ma = camera->worldToScreenPoint({framed.lo.x, framed.lo.y, 0}, size);
    const rv::Vec3 mb = camera->worldToScreenPoint({framed.hi.x, framed.hi.y, 0}, size);
    const float fill = std::max((mb.x - ma.x) / size.x, (mb.y - ma.y) / size.y);
    if (fill < 0.85f) out += "fills only " + std::to_string(fill) + " of the screen; ";
    // What must be seen lies within what is framed.
    if (box.lo.x < framed.lo.x || box.lo.y < framed.lo.y || box.hi.x > framed.hi.x ||
        box.hi.y > framed.hi.y)
        out += "the framed rectangle leaves part of the level out; ";
    return out;
}

// What the main camera shows of the ground's plane: x at the screen's sides, y at its bottom
// and below the band kept clear at the top.
Box seenOnScreen(rv::World& world) {
    Box seen;
    rv::Camera* camera = rv::Camera::main(world);
    CameraSwitch* rig = world.findFirst<CameraSwitch>();
    if (!camera || !rig) return seen;
    const rv::Vec2 size = world.input().screenSize();
    const rv::Vec3 eye = camera->transform().position();
    const float half = -eye.z * std::tan(0.5f * camera->fieldOfView * rv::kDegToRad);
    const float aspect = size.x / size.y;
    seen.take({eye.x - half * aspect, eye.y - half});
    seen.take({eye.x + half * aspect, eye.y + half * (1.0f - 2.0f * rig->frameTopClear)});
    return seen;
}

// For a level wider than a screen, whose play view follows the water: "" when the level's
// whole height (`box`) is on screen below the band at the top, the view shows nothing beyond
// the framed rectangle's sides, and its height spans at least 85 % of the screen's (or, on a
// narrow screen, at least the width the level asks to be seen).
std::string followProblem(rv::World& world, const Box& box) {
    CameraSwitch* rig = world.findFirst<CameraSwitch>();
    if (!rig) return "no camera";
    const Box seen = seenOnScreen(world);
    const Box framed = framedBounds(world, false);
    std::string out;
    if (box.lo.y < seen.lo.y - 1e-3f || box.hi.y > seen.hi.y + 1e-3f)
        out += "the level's height is cut off (" + std::to_string(seen.lo.y) + " to " +
               std::to_string(seen.hi.y) + "); ";
    const float wide = std::min(seen.hi.x - seen.lo.x, framed.hi.x - framed.lo.x);
    if (seen.lo.x < framed.lo.x - 1e-3f && seen.hi.x - seen.lo.x < framed.hi.x - framed.lo.x)
        out += "shows " + std::to_string(framed.lo.x - seen.lo.x) + " beyond the left side; ";
    if (seen.hi.x > framed.hi.x + 1e-3f && seen.hi.x - seen.lo.x < framed.hi.x - framed.lo.x)
        out += "shows " + std::to_string(seen.hi.x - framed.hi.x) + " beyond the right side; ";
    const float tall = (framed.hi.y - framed.lo.y) / (seen.hi.y - seen.lo.y);
    if (tall < 0.85f && wide < std::min(rig->playFollowWidth, framed.hi.x - framed.lo.x) - 1e-3f)
        out += "frames only " + std::to_string(tall) + " of the height and " +
               std::to_string(wide) + " of the width; ";
    return out;
}

class LevelFraming : public ::testing::TestWithParam<std::tuple<std::string, bool, Screen>> {};

TEST_P(LevelFraming, ThePlayAndEndViewsFrameTheLevelOnEveryScreen) {
    const auto& [level, phone, screen] = GetParam();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("rivulet-framing-test-" + level);
    rv::Options options = levelOptions(level, phone, data);
    options.width = screen.width;
    options.height = screen.height;
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    rv::World& world = session.world();
    for (int f = 0; f < 150; ++f)  // the goal view, the switch and the blend into the play view
        session.step(1.0f / 60.0f);
    const Box box = levelBox(world);
    ASSERT_LT(box.lo.x, box.hi.x);
    CameraSwitch* cameras = world.findFirst<CameraSwitch>();
    ASSERT_NE(cameras, nullptr);
    if (cameras->playFollow)
        EXPECT_EQ(followProblem(world, box), "") << "following play view";
    else
        EXPECT_EQ(framingProblem(world, box), "") << "play view";

    // The end: the ground slides away and the meter slides in beside the goal.
    GoalScore* goal = world.findFirst<GoalScore>();
    ASSERT_NE(goal, nullptr);
    goal->Test();
    for (int f = 0; f < 240; ++f)
        session.step(1.0f / 60.0f);
    // By then the ground has gone: the end view frames the glass and the meter beside it.
    Box end;
    takeGlass(world, end);
    takeMeter(world, end);
    EXPECT_GT(end.hi.y, box.hi.y) << "the meter stands above the level";
    EXPECT_EQ(framingProblem(world, end, true), "") << "end view";
    std::filesystem::remove_all(data);
}

TEST(LevelFramingTurn, TurningThePhoneReframesTheLiveView) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "rivulet-framing-turn-test";
    rv::Options options = levelOptions("Level1", true, data);
    options.width = 844;
    options.height = 390;
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    rv::World& world = session.world();
    for (int f = 0; f < 150; ++f)
        session.step(1.0f / 60.0f);
    const Box box = levelBox(world);
    EXPECT_EQ(framingProblem(world, box), "") << "sideways";
    world.input().setScreenSize({390, 844});
    for (int f = 0; f < 60; ++f)
        session.step(1.0f / 60.0f);
    EXPECT_EQ(framingProblem(world, box), "") << "turned upright";
    std::filesystem::remove_all(data);
}

// Whether the level's scene file has a play view that follows the water.
bool playFollows(const std::string& level) {
    std::ifstream in(std::string(RIVULET_SOURCE_ASSETS) + "/Scenes/" + level + ".json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    bool follows = false;
    std::function<void(const nlohmann::json&)> look = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (auto f = j.find("playFollow"); f != j.end() && f->is_boolean() && f->get<bool>())
                follows = true;
            for (const auto& [key, value] : j.items())
                look(value);
        } else if (j.is_array()) {
            for (const auto& value : j)
                look(value);
        }
    };
    look(scene);
    return follows;
}

TEST(LevelFramingFollow, AtLeastTwoShippedLevelsAreWiderThanTheScreen) {
    const auto levels = shippedLevels();
    EXPECT_GE(std::count_if(levels.begin(), levels.end(), playFollows), 2);
}

class LevelFollowing : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelFollowing, AWideLevelsViewFollowsTheWaterPastItsDeadZoneAndKeepsWithinItsSides) {
    // A shipped level whose play view follows, played by its solutions: from the moment the
    // play view is live the view moves after the water further than the follow's dead zone,
    // and every frame of it shows the level's whole height and nothing beyond its sides.
    const std::string level = GetParam();
    if (!playFollows(level)) GTEST_SKIP() << level << "'s view does not follow the water";
    for (const bool phone : {false, true}) {
        float startX = 0, furthest = 0, deadZone = 0;
        bool follows = false, live = false;
        std::string problems;
        play(level, true, 45.0f, phone, [&](rv::World& world, long frame) {
            CameraSwitch* rig = world.findFirst<CameraSwitch>();
            if (!rig || !rig->playFollow || !rig->PlayCam()) return;
            follows = true;
            if (frame < 150) return;
            if (!rig->PlayCam()->object().activeInHierarchy()) return;
            auto* follow = rig->PlayCam()->object().getComponent<CameraFollow>();
            if (!follow) return;
            deadZone = follow->distanceBeforeMove;
            const float x = rv::Camera::main(world)->transform().position().x;
            if (!live) startX = x;
            live = true;
            furthest = std::max(furthest, std::abs(x - startX));
            const std::string p = followProblem(world, levelBox(world));
            if (!p.empty() && problems.size() < 400)
                problems += "frame " + std::to_string(frame) + ": " + p;
        });
        SCOPED_TRACE(level + (phone ? " on a phone" : " on the desktop"));
        EXPECT_TRUE(follows);
        EXPECT_TRUE(live);
        EXPECT_GT(furthest, deadZone) << "the view moved " << furthest;
        EXPECT_EQ(problems, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFollowing, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

// The WCAG contrast ratio of two colours (1 to 21).
float contrast(rv::Color a, rv::Color b) {
    auto luminance = [](rv::Color c) {
        auto lin = [](float v) {
            return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class LevelWords : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelWords, OnAnUprightPhoneEveryWordIsLargeAndOutlinedEnoughToRead) {
    // The phone solution plays every goal message and ring word; each frame that shows one, its
    // letters stand at least 18 points high and each letter's colour stands 4.5:1 against the
    // outline that rings it.
    int seen = 0;
    std::string problems;
    play(GetParam(), true, 45.0f, true, [&](rv::World& world, long) {
        rv::Camera* camera = rv::Camera::main(world);
        const rv::Font* font = rv::FontLibrary::of(world).get();
        if (!camera || !font) return;
        const rv::Vec2 size = world.input().screenSize();
        for (rv::WorldText* text : world.findAll<rv::WorldText>()) {
            // A word shrunk to nothing (one waiting in a bubble for its pop) shows nothing.
            if (!text->drawVisible() || text->color.a < 0.9f ||
                text->transform().lossyScale().y == 0.0f)
                continue;
            ++seen;
            const float enlarge = text->screenEnlargement(*camera, size, 1.0f);
            const rv::Vec3 o = text->transform().position();
            const float height =
                enlarge * std::abs(camera
                                       ->worldToScreenPoint(
                                           o + text->transform().up() *
                                                   (text->size * text->transform().lossyScale().y),
                                           size)
                                       .y -
                                   camera->worldToScreenPoint(o, size).y);
            if (height < 17.9f)
                problems += "\"" + text->text + "\" " + std::to_string(height) + " px high; ";
            if (text->outlineColor.a < 1.0f) {
                problems += "\"" + text->text + "\" has no outline; ";
                continue;
            }
            for (const rv::DrawnLetter& d :
                 text->drawnLetters(*font, static_cast<float>(world.time().time)))
                if (d.color.a > 0.9f && contrast(d.color, text->outlineColor) < 4.5f)
                    problems += "\"" + text->text + "\" letter at contrast " +
                                std::to_string(contrast(d.color, text->outlineColor)) + "; ";
        }
    });
    EXPECT_GT(seen, 0) << "no word was shown";
    EXPECT_EQ(problems.substr(0, 600), "");
}

TEST_P(LevelWords, OnAnUprightPhoneHandlesAreThumbSizedAndAPressReachesAPoint) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("rivulet-thumb-test-" + GetParam());
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(levelOptions(GetParam(), true, data), error)) << error;
    rv::World& world = session.world();
    for (int f = 0; f < 150; ++f)
        session.step(1.0f / 60.0f);
    rv::Camera* camera = rv::Camera::main(world);
    SplineIcons* icons = world.findFirst<SplineIcons>();
    ASSERT_TRUE(camera && icons);
    const rv::Vec2 size = world.input().screenSize();
    int shown = 0;
    for (int k = 0; k < icons->transform().childCount(); ++k) {
        rv::Transform* handle = icons->transform().child(k);
        auto* sprite = handle->object().getComponentInChildren<rv::SpriteRenderer>(true);
        if (!sprite || !sprite->isActiveAndEnabled()) continue;
        ++shown;
        const rv::Vec3 at = handle->position();
        const float across = sprite->size.x * handle->lossyScale().x;
        const float seen =
            std::abs(camera->worldToScreenPoint(at + rv::Vec3(across, 0, 0), size).x -
                     camera->worldToScreenPoint(at, size).x);
        EXPECT_GE(seen, 23.9f) << "handle " << k << " is " << seen << " px across";
    }
    EXPECT_GT(shown, 0);
    // A press 22 points beside a movable point, on the pointer's plane, grabs one.
    const GroundProbe probe = probeGround(world);
    ASSERT_GE(probe.screen.x, 0);
    world.input().pointerPress(probe.screen + rv::Vec2(0, -22));
    session.step(1.0f / 60.0f);
    TouchControl* touch = world.findFirst<TouchControl>();
    ASSERT_NE(touch, nullptr);
    EXPECT_GE(touch->NearestPointIndex(), 0) << "a press 22 px away grabbed nothing";
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelWords, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param + "_Phone"; });

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFraming,
                         ::testing::Combine(::testing::ValuesIn(shippedLevels()), ::testing::Bool(),
                                            ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "_Phone_" : "_Desktop_") +
                                    std::get<2>(info.param).name;
                         });

}  // namespace
