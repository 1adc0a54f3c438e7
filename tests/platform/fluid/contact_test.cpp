// The collision event after each step, and the box query.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fluid_fixture.h"
#include "platform/fluid/shape_distance.h"

namespace fluidtest {
namespace {

using Contacts = FluidFixture;

TEST_F(Contacts, EventNamesParticleColliderAndExactDistance) {
    rv::BoxCollider& ground = box({0, -0.5f}, {4, 1});
    rv::BoxCollider& sensor = box({2, 0.5f}, {0.6f, 1}, 0, true);
    rv::FluidEmitter& e = emitter(blueprint(3));
    e.spawnParticle({0, 0.02f});  // resting on the ground
    e.spawnParticle({-1, 1.5f});  // far from everything
    e.spawnParticle({2, 0.6f});   // inside the trigger, which lets it fall through
    int raised = 0;
    rv::FluidContacts seen;
    solver.collision.subscribe([&](rv::FluidSolver& from, const rv::FluidContacts& c) {
        EXPECT_EQ(&from, &solver);
        ++raised;
        seen = c;
    });
    steps(1);
    EXPECT_EQ(raised, 1);
    rv::FluidColliderWorld& colliders = rv::FluidColliderWorld::of(world);
    const int groundIndex = ground.getComponent<rv::FluidCollider>()->colliderIndex();
    const int sensorIndex = sensor.getComponent<rv::FluidCollider>()->colliderIndex();
    std::set<std::pair<int, int>> pairs;
    for (const rv::FluidContact& c : seen) {
        pairs.insert({c.bodyA, c.bodyB});
        rv::Collider* owner = colliders.handle(c.bodyB).owner;
        ASSERT_NE(owner, nullptr);
        // From the particle's surface for what blocks the water, from its centre for a trigger.
        const float fromCentre = rv::fluid::planeDistance(owner->worldShape(), position(c.bodyA));
        const float radius = owner->isTrigger ? 0.0f : e.blueprint->particleRadius;
        EXPECT_FLOAT_EQ(c.distance, fromCentre - radius);
    }
    EXPECT_TRUE(pairs.count({e.solverIndex(0), groundIndex}));
    EXPECT_TRUE(pairs.count({e.solverIndex(2), sensorIndex}));
    EXPECT_EQ(pairs.size(), 2u) << "the far particle touches nothing";
    EXPECT_EQ(colliders.handle(groundIndex).owner, &ground);
    for (const rv::FluidContact& c : seen) {
        if (c.bodyB == sensorIndex) {
            EXPECT_LT(c.distance, -0.1f) << "well inside the trigger";
        }
    }
    steps(3);
    EXPECT_EQ(raised, 4) << "once a step";
}

TEST_F(Contacts, SwitchedOffColliderNoLongerHoldsWater) {
    rv::BoxCollider& ground = box({0, -0.5f}, {4, 1});
    rv::FluidEmitter& e = emitter(blueprint(1));
    e.spawnParticle({0, 0.2f});
    steps(20);
    EXPECT_GT(position(e.solverIndex(0)).y, -0.01f);
    ground.getComponent<rv::FluidCollider>()->setEnabled(false);
    steps(20);
    EXPECT_LT(position(e.solverIndex(0)).y, -0.5f);
    EXPECT_TRUE(solver.contacts().empty());
}

TEST_F(Contacts, BoxQueryFindsTheParticlesInsideWithTheirPositions) {
    solver.gravity = {0, 0};
    rv::FluidEmitter& e = emitter(blueprint(4));
    const Vec2 at[] = {{0, 0}, {0.4f, 0.1f}, {1.2f, 0}, {0, 0.9f}};
    for (Vec2 p : at)
        e.spawnParticle(p);
    steps(1);
    rv::FluidBoxHits hits;
    solver.boxQuery({{0.2f, 0.2f, 0}, {1, 1, 1}, 0}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].particle, e.solverIndex(0));
    EXPECT_EQ(hits[1].particle, e.solverIndex(1));
    EXPECT_NEAR(hits[1].position.x, 0.4f, 1e-5f);
    EXPECT_NEAR(hits[1].position.y, 0.1f, 1e-5f);
    EXPECT_NEAR(hits[0].distance, -0.3f, 1e-5f);  // 0.3 from the box's left and bottom faces
    // With a margin, the one just above the box comes in too, at its distance outside.
    solver.boxQuery({{0.2f, 0.2f, 0}, {1, 1, 1}, 0.25f}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[2].distance, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace fluidtest
