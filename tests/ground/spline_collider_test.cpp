// The collider chain: how many colliders, where along the spline, following only while the
// pointer is held, and stretching only past 2 units of change.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "ground/spline_collider.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"

namespace {

// Holds a straight spline with its collider chain and runs one frame, so the chain is already
// built for the starting length when a test changes the spline.
struct ChainFixture {
    rv::World world;
    rv::Spline* spline = nullptr;
    Ground::SplineCollider* chain = nullptr;

    explicit ChainFixture(float length) {
        rv::Log::setEcho(false);
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
        rv::SceneObject& o = world.createObject("Ground Spline");
        spline = &o.addComponent<rv::Spline>();
        // The length has to be set before that first frame, since it decides how many colliders
        // are made.
        setStraight(length);
        o.addComponent<rv::SplinePositioner>();
        chain = &o.addComponent<Ground::SplineCollider>();
        world.step(1.0f / 60.0f);
    }
    // A straight spline along -x from the origin.
    void setStraight(float length) {
        std::vector<rv::SplineControlPoint> pts(2);
        pts[0].position = {0, 0, 0};
        pts[1].position = {-length, 0, 0};
        pts[0].tangent = pts[0].tangent2 = pts[0].position;
        pts[1].tangent = pts[1].tangent2 = pts[1].position;
        spline->setPoints(pts);
    }
    float pointX(int i) { return chain->_points.at(static_cast<size_t>(i))->position().x; }
    float colliderScaleZ(int i) { return chain->Collider(i)->transform().localScale().z; }
};

TEST(SplineColliderTest, CountAndEvenSpacingOverTheWholeLength) {
    ChainFixture ten(10.0f);
    ASSERT_EQ(ten.chain->ColliderCount(), 11);
    ASSERT_EQ(ten.chain->_points.size(), 11u);
    // The spacing is the length divided by the count, 10 / 11 or about 0.909, so the last point
    // lies at -9.09 and not at the spline's end.
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR(ten.pointX(i), -10.0f * static_cast<float>(i) / 11.0f, 1e-3f) << i;
    EXPECT_NEAR(ten.chain->StartLength(), 10.0f, 1e-3f);
    // Colliders sit offsetY below their points, along the spline.
    ASSERT_NE(ten.chain->Collider(3), nullptr);
    const rv::Vec3 c = ten.chain->Collider(3)->transform().position();
    EXPECT_NEAR(c.x, ten.pointX(3), 1e-3f);
    EXPECT_NEAR(c.y, -0.5f, 1e-3f);
    EXPECT_EQ(ten.chain->Collider(3)->transform().localScale(), rv::Vec3(0.45f, 2.0f, 1.0f));

    // Any length below one unit still needs a collider, while a spline of no length gets none.
    ChainFixture half(0.5f);
    EXPECT_EQ(half.chain->ColliderCount(), 1);
    EXPECT_NEAR(half.pointX(0), 0.0f, 1e-4f);

    ChainFixture none(0.0f);
    EXPECT_EQ(none.chain->ColliderCount(), 0);
}

TEST(SplineColliderTest, PointsFollowOnlyWhileThePointerIsHeld) {
    ChainFixture f(10.0f);
    f.setStraight(13.0f);
    f.world.step(0.05f);
    EXPECT_NEAR(f.pointX(10), -100.0f / 11.0f, 1e-3f);  // resting: not moved
    f.world.input().pointerPress({10, 10});
    // With the pointer down the same 11 points spread over the new length, and the last goes from
    // -9.09 to -11.82.
    f.world.step(0.05f);
    EXPECT_NEAR(f.pointX(10), -130.0f / 11.0f, 1e-3f);  // spread to a gap of 13/11
    f.world.input().pointerRelease({10, 10});
    // This step lets the release take effect before the spline is shortened, so the points are
    // expected to stay at -11.82.
    f.world.step(0.05f);
    f.setStraight(10.0f);
    f.world.step(0.05f);
    EXPECT_NEAR(f.pointX(10), -130.0f / 11.0f, 1e-3f);
}

// The change is measured from the starting length of 10, not from the previous step, and no
// pointer needs to be held. 11.5 differs by 1.5 and leaves the scale at 1; 13 differs by 3 and
// gives 13 / 10 = 1.3; 11 is back within 2 units, yet 1.3 is kept.
TEST(SplineColliderTest, StretchOnlyPastTwoUnitsAndKeepTheLastStretch) {
    struct Step {
        float length;
        float expectedScaleZ;
    };
    const Step steps[] = {{11.5f, 1.0f}, {13.0f, 1.3f}, {11.0f, 1.3f}, {7.0f, 0.7f}, {10.0f, 0.7f}};
    // One chain goes through all the steps in order, because the expected scale at 11 and at 10
    // depends on the stretch before it.
    ChainFixture f(10.0f);
    for (const Step& s : steps) {
        f.setStraight(s.length);
        f.world.step(0.05f);
        EXPECT_NEAR(f.colliderScaleZ(0), s.expectedScaleZ, 1e-3f) << "length " << s.length;
        EXPECT_NEAR(f.colliderScaleZ(10), s.expectedScaleZ, 1e-3f) << "length " << s.length;
    }
}

}  // namespace
