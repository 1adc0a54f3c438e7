// Props: the pipe switch answering taps, the water wheel, the delayed push, render-queue masks.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/text/label.h"
#include "props/fps_counter.h"
#include "props/pipe_rotate.h"

namespace {

float zAngle(const rv::Transform& t) {
    float a = t.localEulerAngles().z;
    return a > 180 ? a - 360 : a;
}

// One pipe and two switches, all children of the same prop object. No switch is handed the pipe
// here: the parent is all that ties them together. The raw pointers refer to components inside
// world, so they are good only as long as the fixture lives.
struct PipeFixture {
    rv::World world;
    rv::Camera* camera = nullptr;
    PipeRotate* pipe = nullptr;
    std::vector<PipeRotationSwitch*> switches;

    PipeFixture() {
        rv::Log::setEcho(false);
        // The log outlives a single test, and the first test counts its lines, so each fixture
        // starts with none.
        rv::Log::clear();
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::SceneObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<rv::Camera>();
        rv::SceneObject& prop = world.createObject("Pipe Prop");
        rv::SceneObject& p = world.createObject("Pipe");
        p.transform().setParent(&prop.transform());
        pipe = &p.addComponent<PipeRotate>();
        pipe->rotationDuration = 1.0f;
        addSwitch(prop, {-3, 0, 0});
        addSwitch(prop, {3, 0, 0});
        // One frame runs before any tap, so a test's first tap does not fall on the objects' first
        // frame.
        world.step(1.0f / 60.0f);
    }
    void addSwitch(rv::SceneObject& prop, rv::Vec3 at) {
        rv::SceneObject& s = world.createObject("Switch");
        s.transform().setParent(&prop.transform());
        s.transform().setPosition(at);
        s.setTag("PipeSwitch");
        s.addComponent<rv::BoxCollider>();
        auto& sw = s.addComponent<PipeRotationSwitch>();
        // The first tap turns the pipe to 90 and moves the index to 1, the second turns it to 0
        // and wraps the index to 0, the third goes to 90 again.
        sw.angles = {90, 0};
        switches.push_back(&sw);
    }
    // Projects the world point to the screen and presses there. Press and release each get a frame
    // of their own, so a tap takes two frames of game time.
    void tap(rv::Vec3 at) {
        const rv::Vec3 s = camera->worldToScreenPoint(at, world.input().screenSize());
        world.input().pointerPress({s.x, s.y});
        world.step(1.0f / 60.0f);
        world.input().pointerRelease({s.x, s.y});
        world.step(1.0f / 60.0f);
    }
    // Runs whole frames, dropping any fraction: 1.2 seconds is 72 frames, enough to finish the
    // one-second turn.
    void wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            world.step(1.0f / 60.0f);
    }
};

TEST(PipeSwitchTest, TapsWalkTheAnglesAndOnlyTheHitSwitchAdvancesOnce) {
    PipeFixture f;
    f.tap({-3, 0, 0});
    f.wait(1.2f);
    EXPECT_NEAR(zAngle(f.pipe->transform()), 90.0f, 0.5f);
    EXPECT_EQ(f.switches[0]->Index(), 1);
    EXPECT_EQ(f.switches[1]->Index(), 0);  // the other switch did not move
    int tapped = 0;
    // Counted before the second tap, so the total must be exactly one: a line from the other
    // switch, or a second one from the same press, would show.
    for (const auto& l : rv::Log::lines())
        tapped += l.text == "Tapped";
    EXPECT_EQ(tapped, 1);
    f.tap({-3, 0, 0});
    f.wait(1.2f);
    EXPECT_NEAR(zAngle(f.pipe->transform()), 0.0f, 0.5f);
    f.tap({-3, 0, 0});
    f.wait(1.2f);
    EXPECT_NEAR(zAngle(f.pipe->transform()), 90.0f, 0.5f);
    // A tap on nothing does nothing.
    f.tap({0, 5, 0});
    // Three taps took the index through 1, 0 and 1, and the miss leaves it there.
    EXPECT_EQ(f.switches[0]->Index(), 1);
}

TEST(PipeSwitchTest, ATapDuringATurnRestartsFromWhereItIs) {
    PipeFixture f;
    f.tap({-3, 0, 0});
    f.wait(0.4f);
    // Read after the tap's two frames and 24 more, well inside the 60-frame turn. The wide bounds
    // leave the easing of the turn open.
    const float midway = zAngle(f.pipe->transform());
    EXPECT_GT(midway, 5.0f);
    EXPECT_LT(midway, 85.0f);
    f.tap({-3, 0, 0});  // next angle: 0
    const float after = zAngle(f.pipe->transform());
    // The second tap runs two frames itself, in which the pipe may already move, hence the
    // tolerance of 10 degrees.
    EXPECT_NEAR(after, midway, 10.0f);  // it went on from where it was, not from 90
    f.wait(1.2f);
    EXPECT_NEAR(zAngle(f.pipe->transform()), 0.0f, 0.5f);
}

TEST(PipeSwitchTest, NoAnglesWarnsAndLeavesThePipe) {
    PipeFixture f;
    // With an empty list there is no angle to pick, so the tap must end in a warning with both
    // index and pipe unchanged.
    f.switches[0]->angles.clear();
    f.tap({-3, 0, 0});
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Warning, "Angle for pipe rotation not found"));
    EXPECT_EQ(f.switches[0]->Index(), 0);
    EXPECT_NEAR(zAngle(f.pipe->transform()), 0.0f, 1e-3f);
}

TEST(WaterWheelTest, OneTurnEveryDurationWithoutPause) {
    rv::Log::setEcho(false);
    rv::World world;
    rv::SceneObject& o = world.createObject("Wheel");
    o.addComponent<WaterWheel>().duration = 2.0f;
    world.step(1.0f / 60.0f);  // the first frame starts the spin (and moves it by that frame)
    const float start = o.transform().localEulerAngles().z;
    EXPECT_NEAR(start, 3.0f, 1e-3f);  // 180 degrees a second
    for (int i = 0; i < 30; ++i)
        world.step(1.0f / 60.0f);
    // 30 frames at 3 degrees each.
    EXPECT_NEAR(o.transform().localEulerAngles().z, start + 90.0f, 0.01f);
    for (int i = 0; i < 120; ++i)
        world.step(1.0f / 60.0f);  // one more whole turn, no pause
    EXPECT_NEAR(o.transform().localEulerAngles().z, start + 90.0f, 0.01f);
}

TEST(AddForceTest, OnePushAfterTheDelay) {
    rv::Log::setEcho(false);
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::World world;
    rv::PhysicsWorld::of(world).setGravity({0, 0, 0});
    rv::SceneObject& o = world.createObject("Box");
    o.addComponent<rv::SphereCollider>();
    rv::Rigidbody& rb = o.addComponent<rv::Rigidbody>();
    // A mass other than 1 makes the division by mass show: the expected speed is 0.02, where 1 kg
    // would give 0.04.
    rb.mass = 2.0f;
    AddForce& push = o.addComponent<AddForce>();
    push.force = {100, 0, 0};
    push.delay = 0.5f;
    // 0.4 seconds, still short of the delay; the 15 frames after it reach 0.7.
    for (int i = 0; i < 20; ++i)
        world.step(0.02f);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-5f);
    for (int i = 0; i < 15; ++i)
        world.step(0.02f);
    // force × frame time (0.02) in continuous mode over one 0.02 s step on 2 kg: 100*0.02/2*0.02.
    EXPECT_NEAR(rb.velocity().x, 100.0f * 0.02f / 2.0f * 0.02f, 1e-4f);
    const float v = rb.velocity().x;
    // Another 0.6 seconds, longer than the delay, so a push that repeated would show up as extra
    // speed.
    for (int i = 0; i < 30; ++i)
        world.step(0.02f);
    EXPECT_NEAR(rb.velocity().x, v, 1e-5f);  // once
}

TEST(MaskObjectTest, OwnCopiesGetTheQueueAndTheSharedMaterialStays) {
    rv::Log::setEcho(false);
    rv::World world;
    auto shared = std::make_shared<rv::Material>();
    shared->renderQueue = 2000;
    rv::SceneObject& a = world.createObject("A");
    rv::SceneObject& b = world.createObject("B");
    auto& ra = a.addComponent<rv::MeshRenderer>();
    auto& rb = b.addComponent<rv::MeshRenderer>();
    ra.setSharedMaterial(shared);
    rb.setSharedMaterial(shared);
    MaskObject& mask = world.createObject("Mask").addComponent<MaskObject>();
    // Filled before the first step, since the queue is expected on the copies right after it.
    mask.meshRenderers = {rv::Ref<rv::MeshRenderer>(&ra), rv::Ref<rv::MeshRenderer>(&rb)};
    world.step(1.0f / 60.0f);
    EXPECT_EQ(shared->renderQueue, 2000);
    EXPECT_EQ(ra.material().renderQueue, 2999);
    EXPECT_EQ(rb.material().renderQueue, 2999);
    // Two distinct copies, not one new material shared by both renderers.
    EXPECT_NE(&ra.material(), &rb.material());
}

}  // namespace

namespace {

TEST(FPSCounterTest, TruncatesAndRefreshesTwiceASecondOfRealTime) {
    rv::Log::setEcho(false);
    rv::World world;
    rv::SceneObject& o = world.createObject("FPS");
    rv::Label& label = o.addComponent<rv::Label>();
    o.addComponent<FPSCounter>();
    // With scaled time frozen, a counter that ran on it would never refresh.
    world.time().timeScale = 0;  // real time goes on
    world.step(0.02f);
    EXPECT_EQ(label.text, "FPS: 50");  // the first frame already shows a value
    world.step(1.0f / 60.0f);
    // This frame alone would read 59, so an early refresh would be seen.
    EXPECT_EQ(label.text, "FPS: 50");  // not before half a second
    // 30 frames are half a second, and with the frame before them the time since the first value
    // is safely past the interval.
    for (int i = 0; i < 30; ++i)
        world.step(1.0f / 60.0f);
    EXPECT_EQ(label.text, "FPS: 59");  // 59.999996, cut, not rounded
}

}  // namespace
