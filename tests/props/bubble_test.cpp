// Bubbles: popped by a tap on them (once), the water let out, the idle motions.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "goal/goal_popup_text.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/text/world_text.h"
#include "props/bubble.h"

namespace {

struct BubbleFixture {
    rv::World world;
    rv::Camera* camera = nullptr;
    std::shared_ptr<rv::FluidBlueprint> blueprint = std::make_shared<rv::FluidBlueprint>();

    BubbleFixture() {
        rv::Log::setEcho(false);
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::SceneObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<rv::Camera>();
    }
    Bubble& bubble(rv::Vec3 at, rv::FluidEmitter** emitterOut = nullptr) {
        rv::SceneObject& o = world.createObject("Bubble");
        o.setTag("Bubble");
        o.transform().setPosition(at);
        o.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        o.addComponent<rv::SphereCollider>().radius = 1.0f;
        o.addComponent<rv::FluidCollider>();
        rv::SceneObject& nozzle = world.createObject("Nozzle");
        nozzle.transform().setParent(&o.transform(), false);
        rv::FluidEmitter& e = nozzle.addComponent<rv::FluidEmitter>();
        e.blueprint = blueprint;
        e.emitting = false;
        if (emitterOut) *emitterOut = &e;
        return o.addComponent<Bubble>();
    }
    void tap(rv::Vec3 at) {
        const rv::Vec3 s = camera->worldToScreenPoint(at, world.input().screenSize());
        world.input().pointerPress({s.x, s.y});
        world.step(0.02f);
        world.input().pointerRelease({s.x, s.y});
        world.step(0.02f);
    }
};

TEST(BubbleTest, ATapPopsOnlyTheBubbleHitOnceAndLetsTheWaterOut) {
    BubbleFixture f;
    rv::FluidEmitter* water = nullptr;
    Bubble& hit = f.bubble({-3, 0, 0}, &water);
    Bubble& other = f.bubble({3, 0, 0});
    f.world.step(0.02f);
    f.world.step(0.02f);
    f.tap({-3, 0, 0});
    EXPECT_TRUE(hit.callOnce);
    EXPECT_FALSE(other.callOnce);
    EXPECT_TRUE(water->emitting);
    EXPECT_EQ(water->transform().parent(), nullptr);  // moved out, to the top level
    EXPECT_FALSE(hit.getComponent<rv::FluidCollider>()->enabled());
    for (int i = 0; i < 20; ++i)
        f.world.step(0.02f);  // 0.3 s of OutBack growth to (1, 1, 1)
    EXPECT_FALSE(hit.object().activeSelf());
    EXPECT_NEAR(hit.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(water->object().activeInHierarchy());
    // Tapping where it was does nothing more.
    f.tap({-3, 0, 0});
    EXPECT_FALSE(other.callOnce);
}

TEST(BubbleSphereTest, ItsWordShowsWhereAndAsBigAsPlacedAndPlaysOutBesideTheGoalsMessages) {
    // A bubble grown to twice its size, its sphere inside it, and the word under the sphere:
    // a unit above the bubble's middle and, through the bubble's scale, one unit high.
    BubbleFixture f;
    rv::SceneObject& level = f.world.createObject("Level");
    rv::SceneObject& bubble = f.world.createObject("Bubble");
    bubble.transform().setParent(&level.transform());
    bubble.transform().setPosition({2, 1, 0});
    bubble.transform().setLocalScale({2, 2, 2});
    bubble.addComponent<rv::FluidCollider>();
    rv::SceneObject& sphere = f.world.createObject("Sphere");
    sphere.setTag("Bubble");
    sphere.transform().setParent(&bubble.transform(), false);
    sphere.addComponent<rv::SphereCollider>().radius = 0.5f;
    BubbleSphere& pop = sphere.addComponent<BubbleSphere>();
    rv::SceneObject& nozzle = f.world.createObject("Nozzle");
    nozzle.transform().setParent(&bubble.transform(), false);
    nozzle.addComponent<rv::FluidEmitter>().blueprint = f.blueprint;
    nozzle.getComponent<rv::FluidEmitter>()->emitting = false;
    rv::SceneObject& word = f.world.createObject("Word");
    word.transform().setParent(&sphere.transform(), false);
    word.transform().setLocalPosition({0, 0.5f, 0});
    word.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    word.addComponent<rv::WorldText>().text = "Splash!";
    GoalPopupText& text = word.addComponent<GoalPopupText>();
    text.moveUpOnShow = false;
    text.scaleUp = {0, 0.2f, rv::Ease::Linear};
    text.scaleDown = {1.0f, 0.2f, rv::Ease::Linear};
    text.fadeOut = {1.0f, 0.2f, rv::Ease::Linear};
    text.sequenceId = "Splash";
    // A goal message beside it, with the shared id of the goal's messages.
    rv::SceneObject& message = f.world.createObject("Message");
    message.addComponent<rv::WorldText>().text = "Good";
    GoalPopupText& goal = message.addComponent<GoalPopupText>();
    for (int i = 0; i < 100; ++i)
        f.world.step(0.02f);  // both played once as they came, and are gone
    ASSERT_LT(word.transform().localScale().x, 0.01f);

    f.tap({2, 1, 0});
    ASSERT_TRUE(pop.callOnce);
    for (int i = 0; i < 15; ++i)
        f.world.step(0.02f);  // 0.3 s: grown, and the bubble hidden
    ASSERT_FALSE(bubble.activeSelf());
    EXPECT_EQ(word.transform().parent(), &level.transform());
    const rv::Vec3 at = word.transform().position();
    EXPECT_NEAR(at.x, 2.0f, 1e-3f);
    EXPECT_NEAR(at.y, 2.0f, 1e-3f);
    EXPECT_NEAR(word.transform().lossyScale().y, 1.0f, 1e-3f);

    // The goal's message plays while the word shows: the word still plays out to its end.
    goal.Play();
    for (int i = 0; i < 60; ++i)
        f.world.step(0.02f);
    EXPECT_LT(word.transform().localScale().x, 0.01f) << "the word is stuck on the screen";
    EXPECT_LT(word.getComponent<rv::WorldText>()->color.a, 0.01f);
}

TEST(BubbleTest, NothingPopsBeyondTheRayRange) {
    BubbleFixture f;
    Bubble& far = f.bubble({0, 0, 200});
    f.world.step(0.02f);
    f.tap({0, 0, 200});
    EXPECT_FALSE(far.callOnce);
}

TEST(BubbleTest, IdleMotionsLoopWithTheirPeriods) {
    BubbleFixture f;
    Bubble& b = f.bubble({0, 0, 0});
    rv::SceneObject& w = f.world.createObject("Sway");
    w.addComponent<BubbleWater>();
    f.world.step(0.0f);  // first frames: the motions begin at rest
    auto tiltX = [&] {
        float a = b.transform().localEulerAngles().x;
        return a > 180 ? a - 360 : a;
    };
    auto swayZ = [&] {
        float a = w.transform().localEulerAngles().z;
        return a > 180 ? a - 360 : a;
    };
    for (int i = 0; i < 75; ++i)
        f.world.step(0.01f);  // 0.75 s
    EXPECT_NEAR(tiltX(), 45.0f, 0.5f);
    EXPECT_NEAR(swayZ(), 22.5f, 0.5f);
    for (int i = 0; i < 150; ++i)
        f.world.step(0.01f);  // 2.25 s: back at the start, resting
    EXPECT_NEAR(tiltX(), 0.0f, 0.5f);
    for (int i = 0; i < 75; ++i)
        f.world.step(0.01f);  // 3 s: one whole loop
    EXPECT_NEAR(tiltX(), 0.0f, 0.5f);
    EXPECT_NEAR(swayZ(), 30.0f, 0.5f);  // 3 s into the 2 s sway: a half-way +30 again
}

}  // namespace
