// Two ground splines meeting at a joint: the ground the water sees is closed all the way to the
// joint, also when the joint is dragged into a deep V.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_types.h"
#include "ground/spline_collider.h"
#include "ground/spline_ground.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/shape_distance.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"

namespace {

// Straight segments through the points (each point's handles on the point itself).
std::vector<rv::SplineControlPoint> through(const std::vector<rv::Vec2>& points) {
    std::vector<rv::SplineControlPoint> out(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        out[i].position = {points[i].x, points[i].y, 0};
        out[i].tangent = out[i].tangent2 = out[i].position;
        out[i].normal = {0, 1, 0};
    }
    return out;
}

struct JointFixture {
    rv::World world;
    rv::Spline* right = nullptr;  // runs down from the right into the joint
    rv::Spline* left = nullptr;   // starts on the joint and climbs to the left
    Ground::SplineGround* join = nullptr;

    // `leftStart`: where the left spline's first point is authored (the joint moves it onto
    // the right spline's last point, at the origin).
    explicit JointFixture(rv::Vec2 leftStart = {0, 0}) {
        rv::Log::setEcho(false);
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
        right = &addSpline("Right", {{3, 3}, {0, 0}});
        left = &addSpline("Left", {leftStart, {-3, 3}});
        join = &left->object().addComponent<Ground::SplineGround>();
        join->connectedSpline.reset(right);
        join->setEnabled(false);
        join->setEnabled(true);
        frames(3);
    }
    rv::Spline& addSpline(const std::string& name, const std::vector<rv::Vec2>& points) {
        rv::SceneObject& o = world.createObject(name);
        rv::Spline& s = o.addComponent<rv::Spline>();
        s.setPoints(through(points));
        o.addComponent<rv::SplinePositioner>();
        // As the levels lay their ground: a half-unit slab hung a quarter unit under the line.
        Ground::SplineCollider& chain = o.addComponent<Ground::SplineCollider>();
        chain.offsetY = -0.25f;
        chain.thickness = 1.0f;
        chain.width = 0.5f;
        chain.length = 1.0f;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1.0f / 60.0f);
    }
    // Whether the water would meet a solid collider at this point of the plane.
    bool solidAt(rv::Vec2 p) {
        rv::FluidColliderWorld& colliders = rv::FluidColliderWorld::of(world);
        colliders.capture();
        for (const auto& state : colliders.states())
            if (state.active && state.blocks && rv::fluid::planeDistance(state.to, p) < 0)
                return true;
        return false;
    }
    // The first point along the right spline's last stretch, on the line a quarter unit under
    // it where its links lie, that no solid collider covers (-1 when none is bare).
    float bareDistanceFromJoint(float stretch = 1.5f) {
        const rv::Vec3 joint = right->getPointPosition(1);
        const rv::Vec3 back = glm::normalize(right->getPointPosition(0) - joint);
        for (float d = 0.0f; d <= stretch; d += 0.02f) {
            const rv::Vec3 p = joint + back * d;
            if (!solidAt({p.x, p.y - 0.25f})) return d;
        }
        return -1.0f;
    }
};

TEST(SplineJointTest, TheGroundIsClosedUpToTheJoint) {
    JointFixture f;
    EXPECT_FLOAT_EQ(f.bareDistanceFromJoint(), -1.0f);
    ASSERT_NE(f.join->JointLink(), nullptr);
    // The link is one more of the right spline's links, at its end.
    const rv::Vec3 scale = f.join->JointLink()->transform().localScale();
    EXPECT_EQ(scale, rv::Vec3(1.0f, 0.5f, 1.0f));
}

TEST(SplineJointTest, TheGroundTheWaterMeetsIsTheJoinedShapeFromTheFirstFrame) {
    // The left spline's first point is authored a unit and a half up and to the left of the
    // joint; the joint moves it there on the first frame, with no pointer ever held, and the
    // left spline's chain lies along the joined shape: solid under its first stretch, and
    // nothing left where the authored stretch was.
    JointFixture f({-1.0f, 1.5f});
    EXPECT_NEAR(glm::length(f.left->getPointPosition(0)), 0.0f, 1e-4f);
    const rv::Vec3 along = f.left->positionAtPercent(0.25f);
    EXPECT_TRUE(f.solidAt({along.x, along.y - 0.25f})) << "bare under the joined ground";
    EXPECT_FALSE(f.solidAt({-1.0f, 1.25f})) << "a collider left where the ground was authored";
}

TEST(SplineJointTest, ADraggedJointStaysClosed) {
    JointFixture f;
    // Drag the joint down into a deep V, as a player might, with the pointer held so that the
    // chains follow.
    f.world.input().pointerPress({640, 360});
    auto points = f.right->getPoints();
    points[1].setPosition({0, -2.5f, 0});
    f.right->setPoints(points);
    f.frames(3);
    EXPECT_NEAR(f.left->getPointPosition(0).y, -2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(f.bareDistanceFromJoint(), -1.0f);
    f.world.input().pointerRelease({640, 360});
    f.frames(1);
}

}  // namespace
