// The contact distance is the exact signed distance from a point of the plane to the 3D shape.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/fluid/shape_distance.h"

namespace {

using rv::ColliderShape;
using rv::ShapeKind;
using rv::Vec2;
using rv::Vec3;

// Sets only the kind, the centre and a turn about z in degrees. The size fields keep their
// defaults, so each test fills in the ones its kind needs: halfExtents for a box, radius for a
// sphere, and radius, halfSegment and axis for a capsule.
ColliderShape shape(ShapeKind kind, Vec3 center, float zDegrees = 0) {
    ColliderShape s;
    s.kind = kind;
    s.center = center;
    s.rotation = rv::quatAngleAxis(zDegrees, Vec3(0, 0, 1));
    return s;
}

// One row of the table: a shape, a point of the plane z = 0 and the signed distance expected
// there, negative inside the shape.
struct Case {
    const char* what;
    ColliderShape shape;
    Vec2 point;
    float distance;
};

TEST(ShapeDistance, IsExactForEveryKind) {
    ColliderShape box = shape(ShapeKind::Box, {1, 2, 0});
    box.halfExtents = {1.0f, 0.5f, 0.5f};
    ColliderShape turned = shape(ShapeKind::Box, {0, 0, 0}, 45);
    turned.halfExtents = {1.0f, 1.0f, 0.5f};
    // The centre is 2 off the plane and the half depth 0.5, so even the point straight in front of
    // it is 2 - 0.5 = 1.5 away.
    ColliderShape offPlane = shape(ShapeKind::Box, {0, 0, 2});
    offPlane.halfExtents = {1.0f, 1.0f, 0.5f};
    ColliderShape ball = shape(ShapeKind::Sphere, {-1, 0, 0});
    ball.radius = 0.5f;
    // The plane passes 0.3 from this centre, so the distance there is 0.3 - 0.5 = -0.2 and not
    // -0.5.
    ColliderShape ballBehind = shape(ShapeKind::Sphere, {0, 0, 0.3f});
    ballBehind.radius = 0.5f;
    ColliderShape pill = shape(ShapeKind::Capsule, {0, 0, 0});
    pill.radius = 0.25f;
    pill.halfSegment = 1.0f;
    pill.axis = 1;
    // The turn lays the y segment along x from -1 to 1; a point at x = -2 is 1 from its end, less
    // the radius 0.25: 0.75.
    ColliderShape lying = shape(ShapeKind::Capsule, {0, 0, 0}, 90);
    lying.radius = 0.25f;
    lying.halfSegment = 1.0f;
    lying.axis = 1;
    const float r2 = std::sqrt(2.0f);
    const Case cases[] = {
        {"box: above its top face", box, {1, 3}, 0.5f},
        {"box: off a corner", box, {3, 3.5f}, std::sqrt(1.0f + 1.0f)},
        {"box: inside, nearest the top", box, {1.5f, 2.3f}, -0.2f},
        {"box: on its face", box, {0, 2}, 0.0f},
        {"box turned 45: off a corner along x", turned, {2, 0}, 2 - r2},
        {"box turned 45: along its own axis", turned, {1.5f, 1.5f}, 1.5f * r2 - 1},
        {"box whose slab lies behind the plane", offPlane, {0, 0}, 1.5f},
        {"sphere: outside", ball, {1, 0}, 1.5f},
        {"sphere: inside", ball, {-1, 0.2f}, -0.3f},
        {"sphere cut by the plane off its centre", ballBehind, {0, 0}, -0.2f},
        {"sphere cut, outside its circle", ballBehind, {1, 0}, std::sqrt(1 + 0.09f) - 0.5f},
        {"capsule: beside its segment", pill, {1, 0.5f}, 0.75f},
        {"capsule: above its cap", pill, {0, 2}, 0.75f},
        {"capsule: inside", pill, {0.1f, -0.9f}, -0.15f},
        {"capsule turned to lie along x", lying, {-2, 0}, 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rv::fluid::planeDistance(c.shape, c.point), c.distance, 1e-5f) << c.what;
}

TEST(ShapeDistance, NormalLeadsOutOfTheNearestSide) {
    ColliderShape box = shape(ShapeKind::Box, {0, 0, 0});
    box.halfExtents = {1.0f, 0.2f, 0.05f};  // thinner in depth than in height
    // Inside near the top face, the nearest face is the back one, which leads nowhere in the
    // plane: the normal must take the top face instead.
    const rv::fluid::ShapeFrame frame = rv::fluid::ShapeFrame::of(box);
    // The depth axis passed in is left out of the choice: the back face is 0.05 away and the top
    // 0.2 - 0.1 = 0.1, yet y must win.
    const Vec3 n = rv::fluid::localNormal(box, Vec3(0, 0.1f, 0), rv::fluid::depthAxis(frame));
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    EXPECT_NEAR(rv::fluid::localNormal(box, Vec3(0.95f, 0.1f, 0), 2).x, 1.0f, 1e-6f);
    // Past a corner the normal runs from the corner (1, 0.2) to the point: (1, 1), normalised to
    // about 0.707 each way.
    EXPECT_NEAR(rv::fluid::localNormal(box, Vec3(2, 1.2f, 0), 2).x, std::sqrt(0.5f), 1e-6f);
}

}  // namespace
