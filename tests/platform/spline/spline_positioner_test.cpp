/*
 * Checks where a spline positioner puts its target: at a distance along the curve, z facing along
 * the direction of travel and y along the curve normal. Most cases share a fixture whose single
 * object carries both the spline and the positioner, so the positioner finds its curve without
 * wiring. A test fills localPoints, names a target, asks for a placement and then reads the
 * target's world transform. Expected values come from shapes with known answers, straight lines
 * and quarter circles, or from the spline's own sample at the same distance.
 */
#include "platform/spline/spline_positioner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"
#include "spline_fixtures.h"

namespace rv {
namespace {
using namespace testing;  // the shared curves of spline_fixtures.h

// Rotates a unit vector instead of transforming a direction, so scale on the object cannot change
// the result.
Vec3 zAxis(const Transform& t) {
    return t.rotation() * Vec3(0, 0, 1);
}
Vec3 yAxis(const Transform& t) {
    return t.rotation() * Vec3(0, 1, 0);
}

// The references are bound in the constructor's initialiser list, which runs in declaration order:
// world has to stay declared before the objects it creates, and the objects before their
// components.
class PositionerOnSpline : public ::testing::Test {
  protected:
    PositionerOnSpline()
        : rig(world.createObject("Rig")),
          object(world.createObject("Ground Spline")),
          target(world.createObject("Point")),
          spline(object.addComponent<Spline>()),
          positioner(object.addComponent<SplinePositioner>()) {
        Log::setEcho(false);
        Log::clear();
        object.transform().setParent(&rig.transform(), false);
    }

    World world;
    SceneObject& rig;
    SceneObject& object;
    SceneObject& target;
    Spline& spline;
    SplinePositioner& positioner;
};

// The parent's even scale of 1.5 stretches the radius 4 arc to 1.5 * 4 * pi / 2, about 9.42 world
// units. Distances are given in those world units, so half of that length must land at 45 degrees.
TEST_F(PositionerOnSpline, FacesAlongTheCurveWithUpAlongTheNormals) {
    // A quarter circle with outward normals under a turned, moved and evenly scaled parent: at
    // the ends and half-way the blended normal is exactly radial, so every axis is known.
    rig.transform().setLocalPosition({2, -1, 3});
    rig.transform().setLocalEulerAngles({15, 40, 25});
    rig.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    spline.localPoints = quarterCircle(4);
    const float length = 1.5f * 4 * kPi / 2;
    ASSERT_NEAR(positioner.splineLength(), length, length * 1e-3f);

    const Transform& frame = object.transform();
    struct Case {
        float distance;
        float angle;  // along the arc, radians
    };
    const Case cases[] = {{0, 0}, {length / 2, kPi / 4}, {length, kPi / 2}};
    positioner.setTarget(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        positioner.placeAt(c.distance);
        const Vec3 radial(std::cos(c.angle), std::sin(c.angle), 0);
        const Vec3 along(-std::sin(c.angle), std::cos(c.angle), 0);
        // The arc is known in the spline object's own space, so the expected point and axes are
        // built there and carried to world space through the same frame.
        expectNear(target.transform().position(), frame.transformPoint(4.0f * radial), 5e-3f);
        expectNear(zAxis(target.transform()), frame.transformDirection(along), 2e-3f);
        expectNear(yAxis(target.transform()), frame.transformDirection(radial), 2e-3f);
    }
}

TEST_F(PositionerOnSpline, GroundRunningTowardMinusXStandsUpright) {
    // The line runs from x = 5 to x = -5, so a distance d lands at x = 5 - d: 3.5 gives 1.5 within
    // the first stretch, and 7 gives -2 in the second, past the middle point at distance 4.
    spline.localPoints = straightGround({5, 1, -5});
    // Wires the target reference directly to a transform and sets the distance field below, where
    // other tests go through setTarget and placeAt.
    positioner.target.reset(&target.transform());
    struct Case {
        float distance;
        Vec3 position;
    };
    // Past either end the target waits at that end.
    const Case cases[] = {{-2, {5, 0, 0}}, {0, {5, 0, 0}},   {3.5f, {1.5f, 0, 0}},
                          {7, {-2, 0, 0}}, {10, {-5, 0, 0}}, {40, {-5, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        positioner.distance = c.distance;
        positioner.place();
        expectNear(target.transform().position(), c.position, 1e-4f);
        expectNear(zAxis(target.transform()), Vec3(-1, 0, 0), 1e-5f);
        expectNear(yAxis(target.transform()), Vec3(0, 1, 0), 1e-5f);
    }
}

TEST_F(PositionerOnSpline, TiltedNormalsGiveTheClosestUprightFrame) {
    // Normals that lean along the curve cannot be the y axis; y is the part across the curve.
    auto pts = quarterCircle(3);
    // Each of these normals has a part along the curve at its own end: the curve leaves the first
    // point along +y and reaches the second along -x, while the blend in between leans both ways.
    pts[0].normal = Vec3(1, 1, 0);
    pts[1].normal = Vec3(0, 1, 1);
    spline.localPoints = pts;
    positioner.setTarget(target);
    for (float d : {0.3f, 1.7f, 2.9f, 4.1f}) {
        SCOPED_TRACE(d);
        positioner.placeAt(d);
        const SplineSample s = spline.sampleAtDistance(d);
        const Vec3 z = zAxis(target.transform());
        const Vec3 y = yAxis(target.transform());
        expectNear(z, s.tangent, 1e-5f);
        // Removes from the normal its part along the tangent and normalises the rest, which gives
        // the unit vector across the curve that is nearest to the normal.
        expectNear(y, glm::normalize(s.normal - glm::dot(s.normal, s.tangent) * s.tangent), 1e-4f);
        EXPECT_NEAR(glm::dot(y, z), 0.0f, 1e-5f);
    }
}

TEST_F(PositionerOnSpline, PlacesEachTargetOnlyWhenAsked) {
    // One positioner shared by several placement points: placing the next must not pull the
    // previous one along, and reshaping the spline moves nothing until the next placement.
    spline.localPoints = straightGround({5, -5});
    SceneObject& second = world.createObject("Point 2");
    positioner.setTarget(target);
    // On the line from 5 to -5 a distance of 2 is x = 3 and a distance of 6 is x = -1. The first
    // target has to stay at 3 after the positioner has been handed the second.
    positioner.placeAt(2);
    positioner.setTarget(second);
    positioner.placeAt(6);
    expectNear(target.transform().position(), Vec3(3, 0, 0), 1e-4f);
    expectNear(second.transform().position(), Vec3(-1, 0, 0), 1e-4f);

    spline.localPoints = straightGround({5, -5}, 2);
    // A world step runs between the reshaping and the check, so a positioner that placed its
    // target on every update would fail here. The explicit place afterwards picks up the new
    // height of 2.
    world.step(1.0f / 60);
    expectNear(second.transform().position(), Vec3(-1, 0, 0), 1e-4f);
    positioner.place();
    expectNear(second.transform().position(), Vec3(-1, 2, 0), 1e-4f);
}

TEST_F(PositionerOnSpline, UsesTheNamedSplineElseItsOwn) {
    spline.localPoints = straightGround({5, -5});
    SceneObject& other = world.createObject("Other Spline");
    Spline& otherSpline = other.addComponent<Spline>();
    otherSpline.localPoints = straightGround({0, -20}, 3);

    positioner.setTarget(target);
    EXPECT_EQ(positioner.activeSpline(), &spline);
    positioner.placeAt(1);
    expectNear(target.transform().position(), Vec3(4, 0, 0), 1e-4f);

    positioner.spline.reset(&otherSpline);
    EXPECT_NEAR(positioner.splineLength(), 20.0f, 1e-4f);
    // The distance of 1 from the earlier placeAt is kept, so placing again on the other spline,
    // which starts at x = 0 with y = 3, gives (-1, 3, 0).
    positioner.place();
    expectNear(target.transform().position(), Vec3(-1, 3, 0), 1e-4f);
}

TEST(SplinePositionerAlone, WithoutASplineWarnsOnceAndLeavesTheTarget) {
    Log::setEcho(false);
    Log::clear();
    World world;
    SceneObject& holder = world.createObject("Lonely");
    SceneObject& target = world.createObject("Point");
    target.transform().setPosition({1, 2, 3});
    auto& positioner = holder.addComponent<SplinePositioner>();
    positioner.placeAt(1);  // no target yet: nothing to do, nothing to say
    EXPECT_FALSE(Log::contains("no spline"));
    positioner.setTarget(target);
    positioner.placeAt(1);
    // The second attempt with a target and no spline must stay silent, because a caller may place
    // many times and the log should carry the problem once.
    positioner.placeAt(2);
    EXPECT_EQ(positioner.splineLength(), 0.0f);
    expectNear(target.transform().position(), Vec3(1, 2, 3), 0);
    int warnings = 0;
    for (const LogLine& line : Log::lines())
        if (line.level == LogLevel::Warning && line.text.find("no spline") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace rv
