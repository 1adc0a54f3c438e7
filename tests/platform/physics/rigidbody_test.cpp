// Rigid bodies: falling and resting, forces, and kinematic bodies that push.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace {

using physicstest::PhysicsFixture;
using RigidbodyTest = PhysicsFixture;

// Steps rigid bodies through falls, pushes and kinematic moves and compares their poses and
// velocities with values worked out by hand. Forces, velocities and kinematic targets are set
// between steps and take effect in the next one, which then writes the new pose back to the
// transform. The last test drives whole frames instead, because the drawn pose blends the two
// latest physics steps and depends on how frames and steps line up.
TEST_F(RigidbodyTest, ADynamicBodyFallsAndRestsOnABox) {
    struct Case {
        const char* name;
        rv::Vec3 boxSize;  // zero: a sphere of radius 0.5
        float restingY;    // centre height on the floor whose top is at y = 0
    };
    const Case cases[] = {
        {"sphere", {0, 0, 0}, 0.5f},
        {"box", {1, 0.4f, 1}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own world, so the body from one case can't be in the way of the
        // next.
        rv::World w;
        rv::PhysicsWorld& pw = rv::PhysicsWorld::of(w);
        rv::SceneObject& floor = w.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<rv::BoxCollider>().size = {10, 1, 10};
        rv::SceneObject& drop = w.createObject("Drop");
        drop.transform().setPosition({0, 3, 0});
        auto& body = drop.addComponent<rv::Rigidbody>();
        if (c.boxSize.x > 0)
            drop.addComponent<rv::BoxCollider>().size = c.boxSize;
        else
            drop.addComponent<rv::SphereCollider>();

        float lowest = 10;
        for (int i = 0; i < 200; ++i) {  // four seconds
            w.physicsStep();
            lowest = std::min(lowest, drop.transform().position().y);
            if (i == 20) {  // 21 steps of free fall, velocity first: g dt^2 (1 + 2 + ... + 21)
                const float dt = w.time().fixedDeltaTime;
                // The sum 1 + 2 + ... + 21 is 21 * 22 / 2 = 231. At 50 steps a second dt is 0.02,
                // so the body has fallen about 0.91 and is still well above the floor, where
                // contact would spoil the formula.
                EXPECT_NEAR(drop.transform().position().y, 3 - 9.81f * dt * dt * 231, 1e-3f);
            }
        }
        EXPECT_NEAR(drop.transform().position().y, c.restingY, 0.005f);
        EXPECT_GT(lowest, c.restingY - 0.03f) << "it never sinks into the floor";
        EXPECT_NEAR(body.velocity().y, 0.0f, 0.01f);
        EXPECT_EQ(pw.gravity(), rv::Vec3(0, -9.81f, 0));
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        rv::ForceMode mode;
        float expected;  // velocity after one step of a 2 kg body pushed by 10 along x
    };
    const float dt = world.time().fixedDeltaTime;
    // Force and Impulse divide by the mass, and Force and Acceleration scale with the step. With
    // dt = 0.02 the four velocities are 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {rv::ForceMode::Force, 10 / 2.0f * dt},
        {rv::ForceMode::Acceleration, 10 * dt},
        {rv::ForceMode::Impulse, 10 / 2.0f},
        {rv::ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& b = sphere("Ball", {0, 0, 0}).object().addComponent<rv::Rigidbody>();
        b.mass = 2;
        b.useGravity = false;
        steps(1);  // in the world, at rest
        b.addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.expected, 1e-4f);
        // A continuous force lasts one step only; nothing else keeps pushing.
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.expected, 1e-4f);
        // The next case puts its ball at the same place, so this one has to be gone first or the
        // two would overlap and push each other.
        world.destroy(b.object());
        world.step(0);
    }
}

TEST_F(RigidbodyTest, GravityAndVelocityReadWrite) {
    auto& b = sphere("Ball", {0, 10, 0}).object().addComponent<rv::Rigidbody>();
    b.setVelocity({1, 0, 0});
    steps(1);
    const float dt = world.time().fixedDeltaTime;
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.velocity().y, -9.81f * dt, 1e-4f);
    EXPECT_NEAR(b.transform().position().x, dt, 1e-4f) << "the pose is written back";

    physics.setGravity({0, 0, 0});
    b.setVelocity({0, 0, 0});
    steps(5);
    // The first step moved the ball down by g * dt^2, as velocity is updated before position. With
    // gravity and velocity both zero, the five steps after it must add nothing.
    EXPECT_NEAR(b.transform().position().y, 10 - 9.81f * dt * dt, 1e-4f);
}

TEST_F(RigidbodyTest, AKinematicBoxPushesADynamicBoxWithoutPassingThrough) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 4});
    auto& crate = box("Crate", {1.5f, 0.5f, 0});
    auto& crateBody = crate.object().addComponent<rv::Rigidbody>();
    auto& pusher = box("Pusher", {0, 0.5f, 0});
    auto& pusherBody = pusher.object().addComponent<rv::Rigidbody>();
    pusherBody.isKinematic = true;
    steps(10);  // the crate settles

    float x = 0;
    for (int i = 0; i < 100; ++i) {  // two seconds at 2.5 m/s
        // 2.5 m/s over a step of 0.02 s is 0.05 a step.
        x += 0.05f;
        pusherBody.movePosition({x, 0.5f, 0});
        steps(1);
        ASSERT_NEAR(pusher.transform().position().x, x, 1e-5f)
            << "the kinematic box goes where sent";
        const float gap = crate.transform().position().x - x;
        // Two unit boxes touch when their centres are 1 apart. The tolerance of 0.05 is the
        // distance the pusher covers in one step.
        ASSERT_GT(gap, 1.0f - 0.05f) << "step " << i << ": the crate was pushed into";
    }
    EXPECT_GT(crate.transform().position().x, x + 0.95f);
    EXPECT_NEAR(crate.transform().position().z, 0.0f, 0.05f);
    EXPECT_NEAR(pusherBody.velocity().x, 2.5f, 1e-3f) << "its velocity comes from its moves";
    (void)crateBody;
}

TEST_F(RigidbodyTest, MoveRotationTurnsAKinematicBodyNextStep) {
    auto& b = box("Door", {0, 0, 0}).object().addComponent<rv::Rigidbody>();
    b.isKinematic = true;
    const rv::Quat turned = rv::quatAngleAxis(30, {0, 0, 1});
    b.moveRotation(turned);
    EXPECT_EQ(b.transform().rotation(), rv::Quat(1, 0, 0, 0)) << "not before the step";
    steps(1);
    const rv::Quat q = b.transform().rotation();
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(q, turned)), 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, AFallingBodyIsDrawnBetweenItsLastTwoSteps) {
    sphere("Drop", {0, 5, 0}).object().addComponent<rv::Rigidbody>();
    rv::Rigidbody& body = *world.findFirst<rv::Rigidbody>();
    rv::Vec3 lastDrawn(0.0f);
    for (int f = 0; f < 40; ++f) {
        world.step(1.0f / 60.0f);  // 50 physics steps a second under 60 frames
        const float y = body.transform().position().y;
        rv::Vec3 p;
        rv::Quat q;
        // A frame of 1/60 s is shorter than a step of 0.02 s, so the first frame runs no step and
        // there is nothing to blend yet. After the second frame about 0.033 s have gathered,
        // enough for one step.
        if (!body.drawnPose(world.time().physicsBlend, p, q)) {
            EXPECT_EQ(f, 0) << "no physics step before the second frame";
            lastDrawn = body.transform().position();
            continue;
        }
        // Drawn at or above where the latest step put it, and never at the same place twice.
        EXPECT_GE(p.y, y - 1e-6f) << "frame " << f;
        EXPECT_LT(p.y, lastDrawn.y) << "frame " << f;
        lastDrawn = p;
    }
    // Moved by the game, it is drawn where the game put it.
    body.transform().setPosition({2, 3, 0});
    rv::Vec3 p;
    rv::Quat q;
    // Setting the position through the transform ends the blend. The false result, as on the first
    // frame, means that there is no in-between pose and the transform itself is the place to draw.
    EXPECT_FALSE(body.drawnPose(0.5f, p, q));
}

}  // namespace
