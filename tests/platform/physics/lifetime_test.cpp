// The rigid world lets go of colliders and bodies with their scene (the sanitizer build checks
// that nothing it made is left behind).
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/reflection.h"

namespace {

using physicstest::EntryLog;
using physicstest::PhysicsFixture;
using LifetimeTest = PhysicsFixture;

// Checks that colliders and bodies leave the physics world when their scene is unloaded or a body
// is destroyed, and that the Rigidbody type is registered with its fields. The two world tests run
// some steps first, so that what gets removed has already been simulated, and then compare
// collider lists, rays and positions from before and after.
TEST_F(LifetimeTest, UnloadingASceneEmptiesThePhysicsWorld) {
    rv::Scene& level = world.addScene("Level", "", 0);
    rv::SceneObject& floor = world.createObject("Floor", &level);
    floor.addComponent<rv::BoxCollider>().size = {10, 1, 10};
    rv::SceneObject& crate = world.createObject("Crate", &level);
    crate.transform().setPosition({0, 2, 0});
    crate.addComponent<rv::Rigidbody>();
    crate.addComponent<rv::BoxCollider>();
    auto& zone = crate.addComponent<rv::SphereCollider>();
    zone.isTrigger = true;
    // Created without naming a scene and then parented to the crate, so its collider has to go
    // with the level too.
    rv::SceneObject& child = world.createObject("Child");
    child.transform().setParent(&crate.transform());
    child.addComponent<rv::CapsuleCollider>();
    steps(5);
    // The floor box, the crate's box and sphere, and the child's capsule. The sphere is a trigger,
    // so it is counted here because triggers are asked for.
    ASSERT_EQ(physics.colliders(rv::TriggerHits::Include).size(), 4u);

    world.unloadScene(level);
    EXPECT_TRUE(physics.colliders(rv::TriggerHits::Include).empty());
    EXPECT_LT(rayDistance({0, 5, 0}, {0, -1, 0}), 0);
    // Stepping once more shows that the simulation still runs after its contents are gone.
    steps(1);
}

TEST_F(LifetimeTest, BodiesComeAndGoUnderTheirColliders) {
    // A collider outlives its body: it stays where the body left it, now static.
    auto& b = box("Crate", {0, 5, 0});
    auto& body = b.object().addComponent<rv::Rigidbody>();
    steps(10);
    const float fallen = b.transform().position().y;
    ASSERT_LT(fallen, 5.0f);
    rv::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.rigidbody, &body);
    world.destroy(body);
    // A zero-length step lets the destruction go through without moving time on, so the crate
    // should still be at the height stored in fallen.
    world.step(0);
    steps(10);
    EXPECT_EQ(b.transform().position().y, fallen);
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The ray starts at y = 10 and meets the top face, which lies half a unit above the centre of
    // the unit box.
    EXPECT_NEAR(hit.distance, 10 - fallen - 0.5f, 1e-3f);
}

TEST(PhysicsTypesTest, RegistersTheRigidbodyWithItsFields) {
    rv::TypeRegistry registry;
    rv::registerPhysicsTypes(registry);
    const rv::TypeInfo* info = registry.find("Rigidbody");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic"})
        EXPECT_NE(info->field(f), nullptr) << f;
}

}  // namespace
