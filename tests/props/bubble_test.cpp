// Bubbles: popped by a tap on them (once), the water let out, the idle motions.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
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
