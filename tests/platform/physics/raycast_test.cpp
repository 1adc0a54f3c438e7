// Rays: the nearest hit, what it reports, layers, triggers, and colliders that move or leave.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using physicstest::PhysicsFixture;
using RaycastTest = PhysicsFixture;

// Casts rays through small scenes and checks which collider is reported and how far away it is.
// Shapes are placed along the ray so that the expected distance follows from their centres and
// half sizes. Several tests change a collider and cast again without a physics step between, so
// queries must see the current transform, fields and enabled state. Where rayDistance is used, a
// negative result means a miss.
TEST_F(RaycastTest, ReportsTheNearestHitWithPointNormalAndDistance) {
    auto& far = box("Far", {10, 0, 0});
    auto& near = box("Near", {5, 0, 0}, {1, 2, 2});
    rv::RaycastHit hit;
    // The direction has length 2, yet the expected distance is 5 - 0.5 = 4.5 in world units, so
    // the length of the direction must not scale the result.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {2, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_EQ(hit.object, &near.object());
    EXPECT_EQ(hit.transform, &near.transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    // Within reach of neither, then of the far one only once the near one is out of the way.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 4.4f, hit));
    near.transform().setPosition({5, 10, 0});
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(RaycastTest, SpheresAndCapsulesReportTheirSurface) {
    sphere("Ball", {0, 0, 6}, 1.0f);
    auto& pill = object("Pill", {0, 0, -6}).addComponent<rv::CapsuleCollider>();
    pill.radius = 0.5f;
    pill.height = 3.0f;
    pill.direction = 2;  // along z: its cap faces the ray
    // The ball's surface is at 6 - 1 = 5. The pill's height of 3 includes its caps, so it reaches
    // 1.5 from its centre and the ray meets it at 6 - 1.5 = 4.5.
    EXPECT_NEAR(rayDistance({0, 0, 0}, {0, 0, 1}), 5.0f, 1e-3f);
    EXPECT_NEAR(rayDistance({0, 0, 0}, {0, 0, -1}), 4.5f, 1e-3f);
}

TEST_F(RaycastTest, LayerMasksChooseWhatTheRaySees) {
    struct Case {
        const char* name;
        rv::LayerMask mask;
        const char* expected;  // nullptr: no hit
    };
    box("OnLayer0", {3, 0, 0}, {1, 1, 1}, 0);
    box("OnLayer5", {6, 0, 0}, {1, 1, 1}, 5);
    // This box is the nearest of the three, so it is the one reported whenever the mask lets its
    // layer through.
    box("IgnoresRays", {1.5f, 0, 0}, {1, 1, 1}, rv::kIgnoreRaycastLayer);
    const Case cases[] = {
        {"default leaves layer 2 out", rv::LayerMask::raycastDefault(), "OnLayer0"},
        {"everything sees layer 2", rv::LayerMask::everything(), "IgnoresRays"},
        {"one layer", rv::LayerMask::only(5), "OnLayer5"},
        {"two layers", rv::LayerMask::only(5).with(0), "OnLayer0"},
        {"no layer", rv::LayerMask::none(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rv::RaycastHit hit;
        const bool any = physics.raycast({0, 0, 0}, {1, 0, 0}, 100, hit, c.mask);
        // This has to be an ASSERT: past it, a hit implies that expected is a real string, which
        // the comparison with the name needs.
        ASSERT_EQ(any, c.expected != nullptr);
        if (any) {
            EXPECT_EQ(hit.object->name(), c.expected);
        }
    }
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAsked) {
    auto& zone = box("Zone", {3, 0, 0});
    zone.isTrigger = true;
    auto& wall = box("Wall", {6, 0, 0});
    rv::RaycastHit hit;
    // The zone stands in front of the wall, so a ray that skips triggers must go on through it
    // instead of ending there with no hit.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider, &wall);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, hit, rv::LayerMask::raycastDefault(),
                                rv::TriggerHits::Include));
    EXPECT_EQ(hit.collider, &zone);
}

TEST_F(RaycastTest, AColliderOfABodyIsReportedItself) {
    // Two colliders in one body: the hit names the one the ray met, and its body.
    rv::SceneObject& cart = object("Cart", {0, 0, 0});
    auto& body = cart.addComponent<rv::Rigidbody>();
    body.isKinematic = true;
    auto& front = cart.addComponent<rv::BoxCollider>();
    front.center = {4, 0, 0};
    rv::SceneObject& mast = object("Mast", {0, 0, 0});
    mast.transform().setParent(&cart.transform());
    // The cart is at the origin, so this puts the mast's sphere at (0, 4, 0) in the world. It sits
    // on a child object without a body of its own and so counts as part of the cart's body.
    mast.transform().setLocalPosition({0, 4, 0});
    auto& top = mast.addComponent<rv::SphereCollider>();

    rv::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 4, -5}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, &top);
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The box's centre offset alone places it at x = 4, clear of the first ray, while its object
    // is still the cart.
    ASSERT_TRUE(physics.raycast({4, 0, -5}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, &front);
    EXPECT_EQ(hit.object, &cart);
}

TEST_F(RaycastTest, CollidersFollowTheirMovedTransform) {
    auto& b = box("Crate", {0, 0, 5});
    EXPECT_NEAR(rayDistance({0, 0, 0}, {0, 0, 1}), 4.5f, 1e-3f);

    // Moved, turned and scaled through a parent: the ray meets the new surface, stepped or not.
    rv::SceneObject& holder = object("Holder", {0, 0, 0});
    holder.transform().setLocalScale({1, 1, 2});
    b.transform().setParent(&holder.transform(), false);
    // The holder's z scale of 2 stretches both the offset and the box: the centre lands at 2 + 2.5
    // * 2 = 7 and the depth becomes 2.
    b.transform().setLocalPosition({0, 0, 2.5f});
    holder.transform().setPosition({0, 0, 2});
    EXPECT_NEAR(rayDistance({0, 0, 0}, {0, 0, 1}), 6.0f, 1e-3f);  // centre at 7, half depth 1
    steps(1);
    EXPECT_NEAR(rayDistance({0, 0, 0}, {0, 0, 1}), 6.0f, 1e-3f);

    b.size = {1, 1, 3};  // a changed field takes effect too
    // A depth of 3 scaled by 2 is 6, so the near face moves to 7 - 3 = 4.
    EXPECT_NEAR(rayDistance({0, 0, 0}, {0, 0, 1}), 4.0f, 1e-3f);
    b.transform().setLocalEulerAngles({0, 90, 0});  // now 1 deep along z, scaled to 2
    EXPECT_NEAR(rayDistance({0, 0, 0}, {0, 0, 1}), 6.0f, 1e-3f);
}

TEST_F(RaycastTest, DisabledDeactivatedOrDestroyedCollidersLeaveTheRays) {
    auto& b = box("Crate", {0, 0, 5});
    ASSERT_GT(rayDistance({0, 0, 0}, {0, 0, 1}), 0);
    b.setEnabled(false);
    EXPECT_LT(rayDistance({0, 0, 0}, {0, 0, 1}), 0);
    b.setEnabled(true);
    EXPECT_GT(rayDistance({0, 0, 0}, {0, 0, 1}), 0);
    b.object().setActive(false);
    EXPECT_LT(rayDistance({0, 0, 0}, {0, 0, 1}), 0);
    b.object().setActive(true);
    EXPECT_GT(rayDistance({0, 0, 0}, {0, 0, 1}), 0);
    world.destroy(b.object());
    // Unlike setEnabled and setActive above, which are checked at once, the destruction is given a
    // world step before the ray is cast again.
    world.step(0);
    EXPECT_LT(rayDistance({0, 0, 0}, {0, 0, 1}), 0);
}

TEST_F(RaycastTest, ARayStartingInsideAColliderDoesNotSeeIt) {
    box("Room", {0, 0, 0}, {4, 4, 4});
    auto& wall = box("Wall", {0, 0, 5});
    rv::RaycastHit hit;
    // The ray leaves the room at z = 2, well before the wall's face at 4.5, but that exit must not
    // be reported as a hit.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, &wall);
}

}  // namespace
