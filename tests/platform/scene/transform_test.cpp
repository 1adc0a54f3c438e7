// Poses through parents: world and local round trips, re-parenting, scale, Euler helpers.
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "support/near.h"

namespace {

using rv::test::expectNear;

struct TransformTest : ::testing::Test {
    // The world must stay declared before the two references, whose initialisers create objects in
    // it.
    rv::World world;
    rv::SceneObject& parent = world.createObject("Parent");
    rv::SceneObject& child = world.createObject("Child");
    TransformTest() {
        parent.transform().setLocalPosition({10, 0, 0});
        parent.transform().setLocalEulerAngles({0, 0, 90});
        parent.transform().setLocalScale({2, 3, 1});
        // With false the child keeps its local values instead of its world pose; the next line
        // then places it in the parent's scaled and turned space.
        child.transform().setParent(&parent.transform(), false);
        child.transform().setLocalPosition({1, 1, 0});
    }
};

TEST_F(TransformTest, WorldPointsGoThroughParentScaleAndRotation) {
    // Parent scales (1,1) to (2,3), turns it 90 degrees about z to (-3,2), moves it by 10.
    expectNear(child.transform().position(), {7, 2, 0});
    // The child's offset makes this (2,1) in the parent, scaling makes it (4,3), the turn (-3,4)
    // and the move (7,4).
    expectNear(child.transform().transformPoint({1, 0, 0}), {7, 4, 0});
    expectNear(child.transform().inverseTransformPoint({7, 4, 0}), {1, 0, 0});
}

TEST_F(TransformTest, SettingWorldPoseRoundTrips) {
    // The setter has to undo the parent: (3,-4) less 10 in x is (-7,-4), turned back (-4,7),
    // divided by the scale about (-2, 2.33) as the local position.
    child.transform().setPosition({3, -4, 5});
    expectNear(child.transform().position(), {3, -4, 5});
    const rv::Quat q = rv::quatFromEulerDegrees({10, 20, 30});
    child.transform().setRotation(q);
    const rv::Quat back = child.transform().rotation();
    // q and -q are the same rotation, so the dot product may be 1 or -1; its absolute value
    // accepts both.
    EXPECT_NEAR(std::abs(glm::dot(back, q)), 1.0f, 1e-5f);
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
    rv::SceneObject& other = world.createObject("Other");
    other.transform().setLocalPosition({-5, 5, 0});
    const rv::Vec3 before = child.transform().position();
    // The world position (7,2,0) is kept, so under a parent at (-5,5,0) the local one becomes
    // (12,-3,0).
    child.transform().setParent(&other.transform(), true);
    expectNear(child.transform().position(), before);
    EXPECT_EQ(child.transform().parent(), &other.transform());
    EXPECT_EQ(parent.transform().childCount(), 0);

    const rv::Vec3 local = child.transform().localPosition();
    // Now the local (12,-3,0) is kept instead, and the child jumps in the world.
    child.transform().setParent(&parent.transform(), false);
    expectNear(child.transform().localPosition(), local);
}

TEST_F(TransformTest, HierarchyQueries) {
    rv::SceneObject& second = world.createObject("Second");
    // A new child goes to the end of the list, behind the fixture's child.
    second.transform().setParent(&parent.transform());
    EXPECT_EQ(parent.transform().child(0), &child.transform());
    EXPECT_EQ(parent.transform().child(1), &second.transform());
    EXPECT_EQ(parent.transform().child(2), nullptr);
    EXPECT_EQ(second.transform().siblingIndex(), 1);
    // Moving it to the front pushes the other child back to index 1.
    second.transform().setSiblingIndex(0);
    EXPECT_EQ(parent.transform().child(0), &second.transform());
    EXPECT_EQ(child.transform().root(), &parent.transform());
    EXPECT_EQ(parent.transform().find("Child"), &child.transform());
    EXPECT_EQ(parent.transform().find("Nope"), nullptr);
    // A parent cannot become its own child's child.
    parent.transform().setParent(&child.transform());
    // The request is refused and leaves the parent at the top; accepting it would close a loop
    // that a walk up to the root never leaves.
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST(EulerTest, DegreesRoundTrip) {
    const rv::Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {350, 10, 180}, {0, 0, 270}};
    for (rv::Vec3 e : cases) {
        const rv::Quat q = rv::quatFromEulerDegrees(e);
        // Rotations are compared, not angles, because different angles can mean the same turn: 350
        // degrees may come back as -10.
        const rv::Quat again = rv::quatFromEulerDegrees(rv::eulerDegreesFromQuat(q));
        EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // 90 degrees about z turns x into y.
    const rv::Vec3 v = rv::quatFromEulerDegrees({0, 0, 90}) * rv::Vec3(1, 0, 0);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
}

}  // namespace
