/*
 * Checks that a spline takes and returns its points in world space while it stores them in its
 * object's own space. The tests pose a parent and the spline object, write points through the
 * setters or straight into localPoints, and read them back, measure the curve or sample it. Length
 * is expected in world units and has to follow changes to the transforms as well as to the points.
 * The remaining cases cover bad indices, handles that move with their point, and automatic smooth
 * handles.
 */
#include "platform/spline/spline.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "spline_fixtures.h"

namespace rv {
namespace {
using namespace testing;  // the shared curves of spline_fixtures.h

// Geometry gets a tolerance because it passes through a transform and its inverse, while size and
// colour are compared exactly since no pose may alter them.
void expectSamePoint(const SplineControlPoint& a, const SplineControlPoint& b, float tolerance) {
    expectNear(a.position, b.position, tolerance);
    expectNear(a.tangent, b.tangent, tolerance);
    expectNear(a.tangent2, b.tangent2, tolerance);
    expectNear(a.normal, b.normal, tolerance);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.color, b.color);
}

// A spline object below a parent, like a ground spline below the level's ground object.
class SplineOnObject : public ::testing::Test {
  protected:
    // The initialisers follow the declaration order of the members, so world has to stay first:
    // the objects are created in it, and the spline is added to the object.
    SplineOnObject()
        : parent(world.createObject("Ground")),
          object(world.createObject("Ground Spline")),
          spline(object.addComponent<Spline>()) {
        Log::setEcho(false);
        Log::clear();
        object.transform().setParent(&parent.transform(), false);
    }
    // Sets the whole pose on each call apart from the object's own scale. Leaving out the last two
    // arguments puts the object back at zero offset and turn, so nothing leaks from the previous
    // pose.
    void pose(Vec3 parentPos, Vec3 parentEuler, Vec3 parentScale, Vec3 localPos = {},
              Vec3 localEuler = {}) {
        parent.transform().setLocalPosition(parentPos);
        parent.transform().setLocalEulerAngles(parentEuler);
        parent.transform().setLocalScale(parentScale);
        object.transform().setLocalPosition(localPos);
        object.transform().setLocalEulerAngles(localEuler);
    }

    World world;
    SceneObject& parent;
    SceneObject& object;
    Spline& spline;
};

// Starts from a flat line at y = 1.5 and then makes points differ in handles, normal, size and
// colour, so that a field lost or swapped on the way shows up. The handles of point 1, for
// example, begin at x = 2 + 4/3 and x = 2 - 3/3 before they are bent up and down.
std::vector<SplineControlPoint> authoredPoints() {
    auto pts = straightGround({6, 2, -1, -7}, 1.5f);
    pts[1].tangent.y += 2;
    pts[1].tangent2.y -= 2;
    pts[2].normal = Vec3(0.3f, 1, 0.2f);
    pts[2].size = 2.5f;
    pts[3].color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    return pts;
}

struct Pose {
    const char* name;
    Vec3 parentPos, parentEuler, parentScale, localPos, localEuler;
};
// The uneven scales matter most here: they tell positions, which are scaled, from normals, which
// are treated as directions.
const Pose kPoses[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
    {"moved", {3, -2, 5}, {0, 0, 0}, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}},
    {"rotated", {0, 0, 0}, {10, 35, 80}, {1, 1, 1}, {0, 0, 0}, {0, 0, 30}},
    {"scaled unevenly", {0, 0, 0}, {0, 0, 0}, {2, 0.5f, 3}, {0, 0, 0}, {0, 0, 0}},
    {"moved, rotated and scaled",
     {4, 1, -2},
     {0, 20, 45},
     {1.5f, 2, 0.75f},
     {-1, 2, 0},
     {0, 0, -15}},
};

TEST_F(SplineOnObject, WorldPointsRoundTripUnderAnyParentPose) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        pose(p.parentPos, p.parentEuler, p.parentScale, p.localPos, p.localEuler);
        const auto worldPts = authoredPoints();
        // Replaces the points of the previous pose, so each round converts the same world points
        // through a new transform.
        spline.setPoints(worldPts);
        ASSERT_EQ(spline.pointCount(), 4);

        const auto back = spline.getPoints();
        ASSERT_EQ(back.size(), worldPts.size());
        const Transform& t = object.transform();
        for (int i = 0; i < 4; ++i) {
            const size_t k = static_cast<size_t>(i);
            expectSamePoint(back[k], worldPts[k], 1e-4f);
            expectSamePoint(spline.getPoint(i), worldPts[k], 1e-4f);
            expectNear(spline.getPointPosition(i), worldPts[k].position, 1e-4f);
            // Stored in the object's own space.
            const SplineControlPoint& local = spline.localPoints[k];
            expectNear(local.position, t.inverseTransformPoint(worldPts[k].position), 1e-4f);
            expectNear(local.tangent2, t.inverseTransformPoint(worldPts[k].tangent2), 1e-4f);
            // The leaning normal of point 2 is not of unit length and still has to come back as
            // given, so the spline may not normalise what it stores.
            expectNear(local.normal, t.inverseTransformDirection(worldPts[k].normal), 1e-4f);
        }

        // Replacing one point leaves the others alone.
        SplineControlPoint moved = point({0, 9, 1}, {1, 9, 1}, {-1, 9, 1}, {0, 0, 1});
        moved.size = 4;
        // A point in the middle is replaced so that neighbours on both sides can be checked for
        // change.
        spline.setPoint(2, moved);
        expectSamePoint(spline.getPoint(2), moved, 1e-4f);
        expectSamePoint(spline.getPoint(1), worldPts[1], 1e-4f);
        expectSamePoint(spline.getPoint(3), worldPts[3], 1e-4f);
    }
}

TEST_F(SplineOnObject, LocalStorageUndoesTheParentsPlacementAndScale) {
    // Undoing this pose takes three steps: subtract (10, 0, 0), turn back by 90 degrees, which
    // maps (x, y) to (y, -x), and halve.
    pose({10, 0, 0}, {0, 0, 90}, {2, 2, 2});
    spline.setPoints({point({12, 4, 0}, {10, 4, 0}, {14, 4, 0}, {1, 0, 0})});
    // World offset (2, 4, 0) from the parent; undo the 90 degree turn, then the scale of 2.
    expectNear(spline.localPoints[0].position, Vec3(2, -1, 0), 1e-5f);
    // Handles are converted as points, offset included: (10, 4) becomes (0, 4), then (4, 0), then
    // (2, 0).
    expectNear(spline.localPoints[0].tangent, Vec3(2, 0, 0), 1e-5f);
    // The normal is only turned, from (1, 0, 0) to (0, -1, 0). Halving it as well would leave a
    // length of 0.5.
    expectNear(spline.localPoints[0].normal, Vec3(0, -1, 0), 1e-5f);
}

TEST_F(SplineOnObject, OutOfRangeIndexWarnsAndChangesNothing) {
    spline.setPoints(authoredPoints());
    const auto before = spline.localPoints;
    // With four points the valid indices are 0 to 3, so 4 is the first one past the end.
    for (int i : {-1, 4, 1000}) {
        SCOPED_TRACE(i);
        Log::clear();
        // A bad index yields a default-constructed point, and the position query yields the
        // origin, so callers get a usable value instead of a failure.
        expectSamePoint(spline.getPoint(i), SplineControlPoint{}, 0);
        expectNear(spline.getPointPosition(i), Vec3(0, 0, 0), 0);
        spline.setPoint(i, point({1, 1, 1}, {1, 1, 1}, {1, 1, 1}));
        EXPECT_EQ(spline.localPoints, before);
        int warnings = 0;
        for (const LogLine& line : Log::lines())
            if (line.level == LogLevel::Warning) {
                ++warnings;
                EXPECT_NE(line.text.find("Ground Spline"), std::string::npos) << line.text;
                EXPECT_NE(line.text.find("index " + std::to_string(i) + " is out of range"),
                          std::string::npos)
                    << line.text;
            }
        // One warning each from getPoint, getPointPosition and setPoint. The log is cleared at the
        // top of the loop, so the count belongs to this index.
        EXPECT_EQ(warnings, 3);
    }
    // An empty spline is just as safe.
    spline.setPoints({});
    EXPECT_EQ(spline.pointCount(), 0);
    expectSamePoint(spline.getPoint(0), SplineControlPoint{}, 0);
    EXPECT_EQ(spline.length(), 0.0f);
}

TEST(SplineControlPointMove, HandlesTravelWithThePoint) {
    SplineControlPoint p = point({1, 2, 3}, {0, 2, 3}, {3, 4, 3});
    p.normal = Vec3(0, 0, 1);
    // The handles keep their offsets: (-1, 0, 0) from the old position gives (-5, 0, 1) from the
    // new one, and (2, 2, 0) gives (-2, 2, 1). The normal is a direction and does not move.
    p.setPosition({-4, 0, 1});
    expectNear(p.position, Vec3(-4, 0, 1), 0);
    expectNear(p.tangent, Vec3(-5, 0, 1), 1e-6f);
    expectNear(p.tangent2, Vec3(-2, 2, 1), 1e-6f);
    expectNear(p.normal, Vec3(0, 0, 1), 0);
}

TEST_F(SplineOnObject, MovingAWorldPointKeepsItsHandleOffsetsInWorldSpace) {
    pose({4, 1, -2}, {0, 20, 45}, {1.5f, 2, 0.75f});
    spline.setPoints(authoredPoints());
    const SplineControlPoint before = spline.getPoint(1);
    SplineControlPoint p = before;
    // Edits a world space copy, which has no effect on the spline until setPoint converts it back.
    // The uneven parent scale would expose offsets that were kept in local units.
    p.setPosition(p.position + Vec3(-0.5f, 2, 0));
    spline.setPoint(1, p);
    const SplineControlPoint after = spline.getPoint(1);
    expectNear(after.position, before.position + Vec3(-0.5f, 2, 0), 1e-4f);
    expectNear(after.tangent - after.position, before.tangent - before.position, 1e-4f);
    expectNear(after.tangent2 - after.position, before.tangent2 - before.position, 1e-4f);
}

TEST_F(SplineOnObject, LengthIsMeasuredInWorldUnitsAndFollowsEveryChange) {
    // The pose is still the identity here, so these world points are stored unchanged and the
    // later poses act on a line from 5 to -5.
    spline.setPoints(straightGround({5, 0, -5}));
    EXPECT_NEAR(spline.length(), 10.0f, 1e-4f);

    // Moves and turns keep the length; a stretch along the line scales it, across it does not.
    pose({3, 4, 0}, {0, 0, 60}, {1, 1, 1});
    EXPECT_NEAR(spline.length(), 10.0f, 1e-4f);
    pose({3, 4, 0}, {0, 0, 0}, {2, 5, 1});
    EXPECT_NEAR(spline.length(), 20.0f, 1e-3f);
    // The start is at 3 + 2 * 5 = 13. The factor of 5 on y has no effect because the line lies at
    // local y = 0.
    expectNear(spline.positionAtPercent(0), Vec3(13, 4, 0), 1e-4f);
    pose({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    EXPECT_NEAR(spline.length(), 10.0f, 1e-4f);

    // Each way of changing the points re-measures.
    spline.setPoints(straightGround({5, 0, -9}));
    EXPECT_NEAR(spline.length(), 14.0f, 1e-4f);
    SplineControlPoint last = spline.getPoint(2);
    last.setPosition({-11, 0, 0});
    spline.setPoint(2, last);
    EXPECT_NEAR(spline.length(), 16.0f, 1e-4f);
    // Writes to the stored points without calling a setter, so a cached length that was refreshed
    // only by setPoint or setPoints would be stale here. The line now runs from 7 to -11, which is
    // 18.
    spline.localPoints[0].setPosition({7, 0, 0});
    EXPECT_NEAR(spline.length(), 18.0f, 1e-4f);
    expectNear(spline.positionAtPercent(0), Vec3(7, 0, 0), 1e-5f);

    spline.setPoints(quarterCircle(2));
    // A quarter of a circle of radius 2 measures 2 * pi / 2 = pi. The tolerance is relative
    // because the cubic only approximates the arc.
    EXPECT_NEAR(spline.length(), kPi, kPi * 1e-3f);
}

TEST_F(SplineOnObject, EvaluatesDirectionAndNormalInWorldSpace) {
    pose({0, 0, 0}, {0, 0, 90}, {3, 3, 3});
    spline.setPoints(straightGround({5, -5}));
    // The parent's scale of 3 must not triple this: setPoints divides it out and measuring puts it
    // back.
    EXPECT_NEAR(spline.length(), 10.0f, 1e-4f);
    // Given in world space, so the parent's turn does not turn them again.
    expectNear(spline.tangentAtPercent(0.5f), Vec3(-1, 0, 0), 1e-5f);
    expectNear(spline.normalAtPercent(0.5f), Vec3(0, 1, 0), 1e-5f);
    expectNear(spline.sampleAtDistance(2.5f).position, Vec3(2.5f, 0, 0), 1e-4f);
}

}  // namespace
}  // namespace rv

TEST(SplineSmoothTangents, HandlesLieOnTheLineThroughTheNeighbours) {
    rv::World world;
    rv::Spline& s = world.createObject("S").addComponent<rv::Spline>();
    s.localPoints.resize(3);
    s.localPoints[0].position = {3, 0, 0};
    s.localPoints[1].position = {0, 0, 0};
    s.localPoints[2].position = {0, -6, 0};
    // Works from the positions alone, so they must all be set before this call.
    s.layOutSmoothTangents();
    const rv::SplineControlPoint& mid = s.localPoints[1];
    // Direction from the previous to the next point is (-3, -6) normalised.
    const rv::Vec3 dir = glm::normalize(rv::Vec3(-3, -6, 0));
    // The middle point is at the origin, so its handles equal their offsets. Each length depends
    // on the neighbour on that side, which keeps the handles on one line but lets them differ,
    // here 1 and 2.
    EXPECT_NEAR(glm::distance(mid.tangent, -dir * 1.0f), 0.0f, 1e-5f);  // a third of 3
    EXPECT_NEAR(glm::distance(mid.tangent2, dir * 2.0f), 0.0f, 1e-5f);  // a third of 6
    // The ends point along their only neighbour, and the curve runs through every point.
    EXPECT_NEAR(glm::distance(s.localPoints[0].tangent2, rv::Vec3(2, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(s.positionAtPercent(1.0f), rv::Vec3(0, -6, 0)), 0.0f, 1e-4f);
}
