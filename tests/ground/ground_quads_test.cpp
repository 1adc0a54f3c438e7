// The visible ground: quads on placement points, hidden where the ground folds back, refreshed
// every 0.1 s of physics time; joined splines; the guide line.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "ground/ground_quads.h"
#include "ground/spline_collider.h"
#include "ground/spline_ground.h"
#include "ground/spline_lines.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"

namespace {

// Both tangents lie on their own point, so nothing bends the curve. straight(6, 4, 1) runs from
// (6, 1, 0) left to (2, 1, 0), which makes point 1 the left end.
std::vector<rv::SplineControlPoint> straight(float fromX, float length, float y = 0) {
    std::vector<rv::SplineControlPoint> pts(2);
    pts[0].position = {fromX, y, 0};
    pts[1].position = {fromX - length, y, 0};
    for (auto& p : pts)
        p.tangent = p.tangent2 = p.position;
    return pts;
}

// Builds one ground spline with its collider chain and quads, then runs a frame of zero length, so
// a test starts with everything placed but no physics-time refresh done yet.
struct QuadsFixture {
    rv::World world;
    rv::Spline* spline = nullptr;
    Ground::GroundQuads* quads = nullptr;
    Ground::SplineCollider* chain = nullptr;
    int refreshes = 0;

    explicit QuadsFixture(float length) {
        rv::Log::setEcho(false);
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Assets& assets = rv::Assets::of(world);
        assets.setRoot(RIVULET_SOURCE_ASSETS);
        for (const char* name : {"Quad", "QuadZero", "QuadOne", "QuadEnd"})
            assets.addTemplate(std::string("Test/") + name, rv::Json{{"name", name}});
        rv::SceneObject& o = world.createObject("Ground Spline");
        spline = &o.addComponent<rv::Spline>();
        spline->setPoints(straight(0, length));
        o.addComponent<rv::SplinePositioner>();
        chain = &o.addComponent<Ground::SplineCollider>();
        quads = &o.addComponent<Ground::GroundQuads>();
        // The templates must be set before the first step, because the quads are built from them
        // during it.
        quads->quad = assets.loadTemplate("Test/Quad");
        quads->quadZero = assets.loadTemplate("Test/QuadZero");
        quads->quadOne = assets.loadTemplate("Test/QuadOne");
        quads->quadEnd = assets.loadTemplate("Test/QuadEnd");
        world.step(0.0f);  // first frame, no physics step yet
    }
    // Children and points are numbered differently: child 0 belongs to point 0, child 1 is an end
    // piece, and after that the quad of point k is child k + 1.
    rv::Transform& child(int i) { return *quads->QuadParent()->child(i); }
    float pointX(int k) { return quads->points.at(static_cast<size_t>(k))->position().x; }
};

// A length of 10 gives 20 points 0.5 apart, so the last one lies at -9.5, short of the spline's
// end at -10.
TEST(GroundQuadsTest, TwoPointsPerUnitAndTwoMoreChildren) {
    QuadsFixture f(10.0f);
    ASSERT_EQ(f.quads->PointCount(), 20);
    ASSERT_EQ(f.quads->QuadParent()->childCount(), 22);
    for (int k = 0; k < 20; ++k)
        EXPECT_NEAR(f.pointX(k), -0.5f * static_cast<float>(k), 1e-3f);
    EXPECT_EQ(f.child(0).object().name(), "QuadZero");
    EXPECT_EQ(f.child(1).object().name(), "QuadEnd");
    EXPECT_EQ(f.child(2).object().name(), "Quad");
    EXPECT_EQ(f.child(20).object().name(), "QuadOne");
    EXPECT_EQ(f.child(21).object().name(), "QuadEnd");
    // Point 0's quad takes the collider chain's offset less 0.2; point 3's quad (child 4) its own.
    EXPECT_NEAR(f.child(0).position().y, -0.5f - 0.2f, 1e-4f);
    EXPECT_NEAR(f.child(4).position().x, f.pointX(3), 1e-4f);
    EXPECT_NEAR(f.child(4).position().y, -0.5f, 1e-4f);
    EXPECT_NEAR(f.child(1).position().x, -1.2f, 1e-4f);
    // The closing end piece sits back to the right of the last point, at -9.5 + 0.5 = -9.
    EXPECT_NEAR(f.child(21).position().x, f.pointX(19) + 0.5f, 1e-4f);
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(f.child(i).object().activeSelf()) << i;
}

TEST(GroundQuadsTest, QuadsWhereTheGroundFoldsBackAreHidden) {
    QuadsFixture f(10.0f);
    // A placement pass by hand in which point 5 lies to the right of point 4.
    for (int k = 0; k <= 4; ++k)
        f.quads->UpdateQuadPositions(k, {-0.5f * static_cast<float>(k), 0, 0});
    // Points go in from 0 upwards, because each is compared with the lowest x reached before it.
    // The first five reach -2.0; -1.5 lies to the right of that, so child 5 is switched off.
    f.quads->UpdateQuadPositions(5, {-1.5f, 0, 0});
    EXPECT_FALSE(f.child(5).object().activeSelf());
    // A point that folds back leaves the low mark alone. The fixture had placed points out to
    // -9.5, so -2.0 also shows that nothing carries over from that earlier placement.
    EXPECT_FLOAT_EQ(f.quads->lowestPosX, -2.0f);
    f.quads->UpdateQuadPositions(6, {-3.0f, 0, 0});
    EXPECT_TRUE(f.child(6).object().activeSelf());
}

TEST(GroundQuadsTest, RefreshOnTheFirstStepThenEveryTenthOfASecond) {
    QuadsFixture f(10.0f);
    f.spline->setPoints(straight(0, 12.0f));
    std::vector<int> refreshedAt;
    // Changing the spline does not move the points by itself: this still reads -9.5 from length
    // 10, and the refresh in step 1 shows as a move to -11.4.
    float lastX = f.pointX(19);
    for (int step = 1; step <= 12; ++step) {
        f.world.step(0.02f);
        if (f.pointX(19) != lastX) refreshedAt.push_back(step);
        lastX = f.pointX(19);
        // Alternate the length so every refresh shows as a move.
        f.spline->setPoints(straight(0, step % 2 ? 10.0f : 12.0f));
    }
    ASSERT_GE(refreshedAt.size(), 2u);
    EXPECT_EQ(refreshedAt[0], 1);
    // 0.1 s is five steps of 0.02 s, so after step 1 the next refresh falls in step 6, which finds
    // length 10 and brings point 19 back to -9.5.
    EXPECT_GE(refreshedAt[1] - refreshedAt[0], 5);
    EXPECT_LE(refreshedAt[1] - refreshedAt[0], 6);
    // Stretched to 12, the 20 points are 0.6 apart after a refresh.
    f.spline->setPoints(straight(0, 12.0f));
    for (int i = 0; i < 6; ++i)
        f.world.step(0.02f);
    // The count stays as it was made for length 10, though two per unit would give 24 at length
    // 12. The same 20 points spread out instead, 12 / 20 = 0.6 apart.
    EXPECT_EQ(f.quads->PointCount(), 20);
    EXPECT_NEAR(f.pointX(19), -0.6f * 19, 1e-3f);
}

TEST(SplineGroundTest, TheJoinedSplineStartsWhereTheOtherEnds) {
    rv::Log::setEcho(false);
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::World world;
    rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
    rv::SceneObject& a = world.createObject("A");
    rv::Spline& first = a.addComponent<rv::Spline>();
    first.setPoints(straight(6, 4, 1));
    rv::SceneObject& b = world.createObject("B");
    rv::Spline& second = b.addComponent<rv::Spline>();
    second.setPoints(straight(0, 4));
    Ground::SplineGround& join = b.addComponent<Ground::SplineGround>();
    join.connectedSpline.reset(&first);
    // The connected spline was assigned after the component was added, so it is switched off and
    // on to be enabled once with the spline set.
    join.setEnabled(false);
    join.setEnabled(true);  // fillers are made when enabled with a connected spline
    world.step(1.0f / 60.0f);
    // The second spline's first point was at (0, 0, 0) and is pulled onto the other's last point.
    // Filler B sits at that joint, filler A at the second spline's other end.
    EXPECT_EQ(second.getPointPosition(0), rv::Vec3(2, 1, 0));
    ASSERT_NE(join.GapFillerB(), nullptr);
    EXPECT_EQ(join.GapFillerB()->position(), rv::Vec3(2, 1, 0));
    ASSERT_NE(join.GapFillerA(), nullptr);
    EXPECT_EQ(join.GapFillerA()->position(), second.getPointPosition(1));
    // Dragging the connected spline's last point carries the joint along next frame.
    auto pts = first.getPoints();
    pts[1].setPosition({1, -1, 0});
    first.setPoints(pts);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(second.getPointPosition(0), rv::Vec3(1, -1, 0));
    EXPECT_EQ(join.GapFillerB()->position(), rv::Vec3(1, -1, 0));
}

TEST(SplineLinesTest, VerticesFollowThePlacementPointsWithTheOffsets) {
    rv::Log::setEcho(false);
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::World world;
    rv::Assets& assets = rv::Assets::of(world);
    assets.setRoot(RIVULET_SOURCE_ASSETS);
    auto settings = std::make_shared<SettingsSO>();
    rv::SceneObject& ground = world.createObject("Ground Spline");
    rv::Spline& spline = ground.addComponent<rv::Spline>();
    spline.setPoints(straight(1, 2, 3));
    ground.addComponent<rv::SplinePositioner>();
    Ground::SplineCollider& chain = ground.addComponent<Ground::SplineCollider>();
    rv::SceneObject& guide = world.createObject("Guide");
    guide.transform().setParent(&ground.transform());
    SplineLines& lines = guide.addComponent<SplineLines>();
    lines.settings = settings;
    lines.line = assets.addTemplate(
        "Test/Line",
        rv::Json::parse(R"({"name": "Line", "components": [{"type": "LineRenderer"}]})"));
    world.step(1.0f / 60.0f);
    ASSERT_NE(lines.Renderer(), nullptr);
    ASSERT_EQ(lines.Renderer()->positions.size(), chain._points.size());
    // The spline starts at (1, 3, 0), so the vertex is shifted by -0.5 in y and -1.24 in z.
    const rv::Vec3 v = lines.Renderer()->positions[0];
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 2.5f, 1e-4f);
    EXPECT_NEAR(v.z, -1.24f, 1e-4f);
    // The vertices are filled in even while the line is hidden. The component shares this settings
    // object, so changing the flag takes effect on the next frame.
    EXPECT_FALSE(lines.Renderer()->enabled());
    settings->showGroundLines = true;
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(lines.Renderer()->enabled());
}

}  // namespace
