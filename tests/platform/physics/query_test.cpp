// Overlap queries and the list of placed colliders the fluid reads.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace {

using physicstest::PhysicsFixture;
using QueryTest = PhysicsFixture;

// Overlaps come in no promised order.
std::vector<rv::Collider*> sorted(std::vector<rv::Collider*> v) {
    // The order by address has no meaning of its own; it makes two lists holding the same
    // colliders compare equal.
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(QueryTest, OverlapsFindWhatTheyTouchOnce) {
    auto& left = box("Left", {-2, 0, 0});
    auto& right = sphere("Right", {2, 0, 0});
    auto& zone = box("Zone", {0, 3, 0});
    zone.isTrigger = true;
    auto& hidden = box("Hidden", {0, -3, 0}, {1, 1, 1}, 7);

    const std::vector<rv::Collider*> sides = sorted({&left, &right});
    // The box's near face is at x = -1.5 and the sphere's near point at x = 1.5, so a radius of
    // 1.6 reaches both and 1.4 reaches neither. The other two boxes begin 2.5 away and stay out of
    // both queries.
    EXPECT_EQ(sorted(physics.overlapSphere({0, 0, 0}, 1.6f)), sides);
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 1.4f).empty());

    // A box 5.4 tall reaches the trigger and the layer-7 box; turned on its side, the other two.
    const rv::Vec3 tall{0.2f, 2.7f, 0.2f};
    // The quaternion constructor takes w first, so this is the identity rotation.
    const rv::Quat upright(1, 0, 0, 0);
    // The half height of 2.7 passes y = 2.5 and y = -2.5, where Zone and Hidden begin. Zone is
    // missing from the result because triggers are skipped by default, while the default mask does
    // include layer 7.
    EXPECT_EQ(physics.overlapBox({0, 0, 0}, tall), std::vector<rv::Collider*>{&hidden});
    EXPECT_EQ(sorted(physics.overlapBox({0, 0, 0}, tall, upright, rv::LayerMask::everything(),
                                        rv::TriggerHits::Include)),
              sorted({&zone, &hidden}));
    EXPECT_TRUE(physics.overlapBox({0, 0, 0}, tall, upright, rv::LayerMask::only(0)).empty());
    // A quarter turn about z swaps the x and y half extents, so the box now spans x from -2.7 to
    // 2.7 and reaches Left and Right instead.
    EXPECT_EQ(sorted(physics.overlapBox({0, 0, 0}, tall, rv::quatAngleAxis(90, {0, 0, 1}))), sides);
}

TEST_F(QueryTest, OverlapsNameTheCollidersOfABody) {
    rv::SceneObject& cart = object("Cart", {0, 0, 0});
    cart.addComponent<rv::Rigidbody>().useGravity = false;
    auto& a = cart.addComponent<rv::BoxCollider>();
    auto& b = cart.addComponent<rv::SphereCollider>();
    b.center = {5, 0, 0};
    // Both colliders share one body, so the result has to name the right collider and not just the
    // cart. The query sphere reaches down to y = 0.3, below the top of either shape at 0.5, and
    // the two are 5 apart in x, so one query can't touch both.
    EXPECT_EQ(physics.overlapSphere({5, 0.8f, 0}, 0.5f), std::vector<rv::Collider*>{&b});
    EXPECT_EQ(physics.overlapSphere({0, 0.8f, 0}, 0.5f), std::vector<rv::Collider*>{&a});
}

TEST_F(QueryTest, ListsEveryColliderWithItsWorldShape) {
    rv::SceneObject& parent = object("Parent", {1, 2, 3});
    parent.transform().setLocalScale({2, 2, 2});
    auto& pill = parent.addComponent<rv::CapsuleCollider>();
    pill.center = {0, 1, 0};
    pill.direction = 0;
    auto& zone = box("Zone", {0, 0, 0});
    zone.isTrigger = true;
    auto& ball = sphere("Ball", {0, 0, 0});
    auto& body = ball.object().addComponent<rv::Rigidbody>();

    const std::vector<rv::PlacedCollider> placed = physics.colliders();
    // The zone is a trigger and is left out by default. The checks below go by index, so they also
    // rely on the pill, added first, being listed before the ball.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].collider, &pill);
    EXPECT_EQ(placed[0].rigidbody, nullptr);
    EXPECT_EQ(placed[0].shape.kind, rv::ShapeKind::Capsule);
    // The parent's scale of 2 applies to the local centre as well: y = 2 + 2 * 1 = 4.
    EXPECT_EQ(placed[0].shape.center, rv::Vec3(1, 4, 3));
    EXPECT_EQ(placed[0].shape.axis, 0);
    EXPECT_FLOAT_EQ(placed[0].shape.radius, 1.0f);
    EXPECT_FLOAT_EQ(placed[0].shape.halfSegment, 1.0f);  // 4 tall with caps of 1
    EXPECT_EQ(placed[1].collider, &ball);
    EXPECT_EQ(placed[1].rigidbody, &body);
    EXPECT_EQ(physics.colliders(rv::TriggerHits::Include).size(), 3u);
}

TEST(ColliderShapeTest, SignedDistanceIsExactForEachKind) {
    struct Case {
        const char* name;
        rv::ColliderShape shape;
        rv::Vec3 point;
        float expected;
    };
    rv::ColliderShape box;
    box.kind = rv::ShapeKind::Box;
    box.center = {1, 0, 0};
    box.halfExtents = {1, 2, 3};
    rv::ColliderShape turned = box;
    turned.rotation = rv::quatAngleAxis(90, {0, 0, 1});  // now 4 wide, 2 tall
    rv::ColliderShape ball;
    ball.kind = rv::ShapeKind::Sphere;
    ball.radius = 2;
    rv::ColliderShape pill;
    pill.kind = rv::ShapeKind::Capsule;
    pill.radius = 0.5f;
    pill.halfSegment = 1;
    pill.axis = 2;
    // The box spans x 0 to 2, y -2 to 2 and z -3 to 3. Its corner point is 1 away on each axis,
    // which gives sqrt(3), and the inside point is 0.5 short of the face at x = 2, which gives
    // -0.5. The turned box has its top at y = 1, 0.5 below the point. The capsule's cap centres
    // lie at z = -1 and 1, so it ends at z = -1.5, 0.5 before the point at -2.
    const Case cases[] = {
        {"box face", box, {3, 0, 0}, 1},
        {"box corner", box, {3, 3, 4}, 1.7320508f},
        {"box inside", box, {1.5f, 0, 0}, -0.5f},
        {"turned box", turned, {1, 1.5f, 0}, 0.5f},
        {"sphere", ball, {0, 0, -3}, 1},
        {"sphere centre", ball, {0, 0, 0}, -2},
        {"capsule side", pill, {1, 0, 0.5f}, 0.5f},
        {"capsule end", pill, {0, 0, -2}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.shape.signedDistance(c.point), c.expected, 1e-5f);
        rv::Vec3 lo, hi;
        c.shape.bounds(lo, hi);
        // Clamping leaves a point unchanged exactly when it lies within lo and hi. That is
        // required of inside points alone, since a point outside the shape may still fall within
        // its bounds, for example near a corner of a sphere's box.
        const rv::Vec3 inBox = glm::clamp(c.point, lo, hi);
        if (c.expected < 0) {
            EXPECT_EQ(inBox, c.point) << "the bounds hold every inside point";
        }
    }
}

}  // namespace
