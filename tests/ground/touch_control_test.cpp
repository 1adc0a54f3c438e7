// Dragging ground points: selection, the limits on a dragged point, smoothing, the drag modes,
// and press and release frames, driven by scripted pointer events.
#include <gtest/gtest.h>

#include "ground_fixture.h"
#include "support/near.h"

using groundtest::TouchFixture;
using Mode = TouchControl::BasePoint;

namespace {

using rv::test::expectNearThousandth;

TEST(TouchSelection, NearestMovablePointWithinReachAndLowestIndexOnTies) {
    struct Case {
        const char* what;
        rv::Vec2 press;
        std::vector<int> immovable;
        int expectedGlobal;
    };
    // One spline at x = 4, 2, 0, -2, -4 (y = 0).
    const Case cases[] = {
        {"nearest", {2.2f, 0.5f}, {}, 1},
        {"immovable nearest, movable one in reach", {2.1f, 0.0f}, {1}, 0},
        {"immovable nearest, nothing else in reach", {4.5f, 2.0f}, {0}, -1},
        {"out of reach", {0.0f, 3.5f}, {}, -1},
    };
    for (const Case& c : cases) {
        TouchFixture f;
        f.addSpline(5, 4.0f);
        TouchControl& t = f.start();
        t.immovablePointsIndexes = c.immovable;
        f.press(c.press);
        f.frame();
        EXPECT_EQ(t.ActivePointIndex(), c.expectedGlobal) << c.what;
        EXPECT_EQ(t.NearestPointIndex(), c.expectedGlobal) << c.what;
    }
}

TEST(TouchSelection, EqualDistancesGoToTheLowerGlobalIndex) {
    // Joined splines: the last point of the first and the first point of the second coincide.
    TouchFixture f;
    f.addSplineAt({4, 2, 0});
    f.addSplineAt({0, -2, -4});
    TouchControl& t = f.start();
    f.press({0.2f, 0.4f});
    f.frame();
    EXPECT_EQ(t.ActivePointIndex(), 2);
    EXPECT_EQ(t.activeSplineIndex, 0);
    EXPECT_EQ(t.NearestPointIndex(), 2);
}

TEST(TouchSelection, GlobalIndicesMapToSplineAndLocalIndex) {
    // Splines of 5, 4 and 6 points, far enough apart vertically to press each point alone.
    const std::pair<int, std::pair<int, int>> cases[] = {
        {0, {0, 0}}, {4, {0, 4}}, {5, {1, 0}}, {8, {1, 3}}, {9, {2, 0}}, {14, {2, 5}},
    };
    for (const auto& [global, expected] : cases) {
        TouchFixture f;
        f.addSpline(5, 9.0f, 2.0f, 10.0f);
        f.addSpline(4, 9.0f, 2.0f, 0.0f);
        f.addSpline(6, 9.0f, 2.0f, -10.0f);
        TouchControl& t = f.start();
        const rv::Vec3 p = (*t.allSplinePoints)[static_cast<size_t>(global)].position;
        f.press({p.x, p.y});
        f.frame();
        EXPECT_EQ(t.ActivePointIndex(), global);
        EXPECT_EQ(t.activeSplineIndex, expected.first) << "global " << global;
        EXPECT_EQ(t.NearestPointIndex(), expected.second) << "global " << global;
        EXPECT_EQ(t.activeSplinePoints.size(),
                  f.splines[static_cast<size_t>(expected.first)]->getPoints().size());
    }
}

struct LimitsTest : ::testing::Test {
    TouchFixture f;
    TouchControl* t = nullptr;
    // Moves local point `index` of spline 0 toward `target` in one call after a frame of `dt`.
    rv::Vec3 moveOnce(int index, rv::Vec2 target, float dt = 0.25f) {
        f.frame(dt);
        t->activeSplineIndex = 0;
        t->CollectActiveSplinePoints();
        t->SetSplinePosition(index, target);
        return f.pointOf(0, index);
    }
};

TEST_F(LimitsTest, GoalLimitComesFirst) {
    f.settings->pointExtensionMax = 100;
    f.addSplineAt({0, -2});
    t = &f.start();
    EXPECT_NEAR(moveOnce(0, {8, 0}).x, 6.0f, 1e-4f);  // goal at 10, offset -4
}

TEST_F(LimitsTest, NeighbourLimitFiresOnlyWhenCrossing) {
    f.settings->pointExtensionMax = 100;
    f.addSplineAt({3, 0, -5});
    t = &f.start();
    const std::pair<float, float> cases[] = {
        {3.5f, 2.0f}, {2.5f, 2.5f}, {-6.0f, -4.0f}, {-4.5f, -4.5f}};
    for (const auto& [target, expected] : cases) {
        EXPECT_NEAR(moveOnce(1, {target, 1}).x, expected, 1e-4f) << "target " << target;
        EXPECT_NEAR(f.pointOf(0, 1).y, 1.0f, 1e-4f);  // y is never limited by neighbours
    }
}

TEST_F(LimitsTest, ExtensionLimitAndSmoothingPerFrame) {
    f.goalObject->transform().setPosition({100, 0, 0});
    f.addSplineAt({0, -8});
    t = &f.start();
    // At 60 frames a second the point covers a twelfth of the remaining way to (7, 0, 0).
    const rv::Vec3 after = moveOnce(0, {10, 0}, 1.0f / 60.0f);
    EXPECT_NEAR(after.x, 7.0f / 12.0f, 1e-4f);
    const rv::Vec3 second = moveOnce(0, {10, 0}, 1.0f / 60.0f);
    EXPECT_NEAR(second.x, after.x + (7.0f - after.x) / 12.0f, 1e-4f);
    // A frame of 0.2 s or longer lands it at once, on the circle of reach around its start.
    expectNearThousandth(moveOnce(0, {10, 0}, 0.2f), {7, 0, 0});
    expectNearThousandth(moveOnce(0, {3, 4}, 0.3f), {3, 4, 0});
}

TEST_F(LimitsTest, SettingsChangedDuringPlayApplyFromTheNextFrame) {
    f.goalObject->transform().setPosition({100, 0, 0});
    f.addSplineAt({0, -8});
    t = &f.start();
    EXPECT_FLOAT_EQ(t->MaxSplineExtend(), 7.0f);
    f.settings->pointExtensionMax = 2.0f;
    f.settings->xMovementLimit_Neigbors = 0.25f;
    EXPECT_FLOAT_EQ(t->MaxSplineExtend(), 7.0f);
    expectNearThousandth(moveOnce(0, {10, 0}),
                         {2, 0, 0});  // the frame before the move copied the limits
    EXPECT_FLOAT_EQ(t->XAdjacentLimit(), 0.25f);
}

TEST_F(LimitsTest, AdjacentModeHoldsToThePartnerWithoutSmoothing) {
    f.settings->pointExtensionMax = 2.0f;
    f.addSplineAt({10, 8, 6, 4, 2, 0, -2, -4});
    t = &f.start();
    t->basePoint = Mode::adjacentPoint;
    // Point 2 is held to point 3 (at x = 4): a far target lands 2 units from it, at once.
    expectNearThousandth(moveOnce(2, {4, 10}, 1.0f / 60.0f), {4, 2, 0});
    // Point 6 is held to itself: at most 2 units a call, exactly on a closer target.
    expectNearThousandth(moveOnce(6, {-2, -10}, 1.0f / 60.0f), {-2, -2, 0});
    expectNearThousandth(moveOnce(6, {-2, -10}, 1.0f / 60.0f), {-2, -4, 0});
    expectNearThousandth(moveOnce(6, {-2, -5}, 1.0f / 60.0f), {-2, -5, 0});
}

TEST(TouchDrag, PressAndReleaseFramesDoNotMoveThePointAndHeldFramesDo) {
    TouchFixture f;
    f.addSplineAt({2, 0, -2});
    TouchControl& t = f.start();
    const rv::Vec3 start = f.pointOf(0, 1);
    f.press({0.3f, 0.2f});  // grab offset (-0.3, -0.2)
    f.frame();
    EXPECT_EQ(t.NearestPointIndex(), 1);
    expectNearThousandth(f.pointOf(0, 1), start);
    f.move({0.3f, 2.2f});
    for (int i = 0; i < 120; ++i)
        f.frame();
    expectNearThousandth(f.pointOf(0, 1), {0, 2, 0}, 1e-3f);  // glided to pointer + offset
    const rv::Vec3 beforeRelease = f.pointOf(0, 1);
    f.move({0.3f, 4.2f});
    f.release({0.3f, 4.2f});
    f.frame();
    expectNearThousandth(f.pointOf(0, 1), beforeRelease);
    EXPECT_EQ(t.NearestPointIndex(), -1);
    for (int i = 0; i < 10; ++i)
        f.frame();
    expectNearThousandth(f.pointOf(0, 1), beforeRelease);
    // The gathered list follows the spline.
    expectNearThousandth((*t.allSplinePoints)[1].position, beforeRelease);
}

TEST(TouchDrag, PointsOffThePlaneComeDownToIt) {
    for (Mode mode : {Mode::adjacentPoint, Mode::originalPoint}) {
        TouchFixture f;
        f.addSplineAt({2, 0, -2}, 0.0f, 0.3f);
        TouchControl& t = f.start();
        t.basePoint = mode;
        f.press({0, 0});
        f.frame();
        f.frame();  // first held frame
        const float z1 = f.pointOf(0, 1).z;
        if (mode == Mode::adjacentPoint) {
            EXPECT_FLOAT_EQ(z1, 0.0f);
        } else {
            EXPECT_LT(z1, 0.3f);
            EXPECT_GT(z1, 0.0f);
            f.frame();
            EXPECT_LT(f.pointOf(0, 1).z, z1);
        }
    }
}

TEST(TouchDrag, APressThatSelectsNothingMovesNothing) {
    TouchFixture f;
    f.addSplineAt({2, 0, -2});
    TouchControl& t = f.start();
    const auto before = f.splines[0]->getPoints();
    f.press({0, 8});
    f.frame();
    f.move({1, 1});
    for (int i = 0; i < 30; ++i)
        f.frame();
    f.release({1, 1});
    f.frame();
    EXPECT_EQ(t.NearestPointIndex(), -1);
    for (size_t i = 0; i < before.size(); ++i)
        expectNearThousandth(f.splines[0]->getPoints()[i].position, before[i].position);
}

}  // namespace
