// Every view frames what it shows to the screen, whatever its shape: on an upright phone, a
// sideways one, a square tablet or a wide monitor, the level (its ground, the goal's glass and
// every spout and bubble, with a margin) fills most of the screen along the axis that binds and
// nothing of it is cut off; at the end, with the meter beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "camera/camera_switch.h"
#include "goal/goal_score.h"
#include "ground/touch_control.h"
#include "levels/level_harness.h"
#include "platform/app/session.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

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
Box levelBox(rv::World& world) {
    Box box;
    TouchControl* touch = world.findFirst<TouchControl>();
    if (!touch) return box;
    for (const rv::SplineControlPoint& p : *touch->allSplinePoints)
        box.take(rv::Vec2(p.position));
    if (rv::Transform* goal = touch->goal.get())
        for (rv::BoxCollider* wall : goal->object().getComponentsInChildren<rv::BoxCollider>())
            if (!wall->isTrigger && wall->getComponent<rv::FluidCollider>() &&
                wall->transform().parent() == goal) {
                const rv::Vec2 c(wall->transform().position());
                const rv::Vec2 half = rv::Vec2(wall->size) * 0.5f;
                box.take(c - half);
                box.take(c + half);
            }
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

// Room the levels frame around what a player must see (for a spout's pipe, a handle's disc).
constexpr float kMargin = 0.8f;

// "" when the box lies on screen and, with the margin, spans at least 85 % of it along the axis
// that binds.
std::string framingProblem(rv::World& world, const Box& box) {
    rv::Camera* camera = rv::Camera::main(world);
    if (!camera) return "no camera";
    const rv::Vec2 size = world.input().screenSize();
    const rv::Vec3 a = camera->worldToScreenPoint({box.lo.x, box.lo.y, 0}, size);
    const rv::Vec3 b = camera->worldToScreenPoint({box.hi.x, box.hi.y, 0}, size);
    std::string out;
    if (a.x < -0.5f || a.y < -0.5f || b.x > size.x + 0.5f || b.y > size.y + 0.5f)
        out += "cut off (on screen from " + std::to_string(a.x) + ", " + std::to_string(a.y) +
               " to " + std::to_string(b.x) + ", " + std::to_string(b.y) + "); ";
    const rv::Vec3 ma =
        camera->worldToScreenPoint({box.lo.x - kMargin, box.lo.y - kMargin, 0}, size);
    const rv::Vec3 mb =
        camera->worldToScreenPoint({box.hi.x + kMargin, box.hi.y + kMargin, 0}, size);
    const float fill = std::max((mb.x - ma.x) / size.x, (mb.y - ma.y) / size.y);
    if (fill < 0.85f) out += "fills only " + std::to_string(fill) + " of the screen; ";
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
    EXPECT_EQ(framingProblem(world, box), "") << "play view";

    // The end: the ground slides away and the meter slides in beside the goal.
    GoalScore* goal = world.findFirst<GoalScore>();
    ASSERT_NE(goal, nullptr);
    goal->Test();
    for (int f = 0; f < 240; ++f)
        session.step(1.0f / 60.0f);
    Box end = box;
    takeMeter(world, end);
    EXPECT_GT(end.hi.y, box.hi.y) << "the meter stands above the level";
    EXPECT_EQ(framingProblem(world, end), "") << "end view";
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

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFraming,
                         ::testing::Combine(::testing::ValuesIn(shippedLevels()), ::testing::Bool(),
                                            ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "_Phone_" : "_Desktop_") +
                                    std::get<2>(info.param).name;
                         });

}  // namespace
