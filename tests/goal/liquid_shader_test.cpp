// The liquid shader as a player sees it: liquid below the fill level and nothing above it, a level
// that stays level when the container turns and moves with it, and a surface leant by the wobble.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/gl_test_fixture.h"

namespace {

using rvtest::Rgba;

struct Probe {
    rv::Vec2 at;  // world x, y on the container's front face (z = -1)
    bool liquid;
};

struct ShaderCase {
    const char* name;
    rv::Vec3 position;
    float roll;  // degrees about z
    float fill;
    rv::Vec2 wobble;  // _WobbleX, _WobbleZ
    std::vector<Probe> probes;
};

void PrintTo(const ShaderCase& c, std::ostream* os) {
    *os << c.name;
}

/// A box 6 wide, 8 high and 2 deep filled with red liquid, before a blue background.
class LiquidShaderTest : public rvtest::GlWorldTest,
                         public ::testing::WithParamInterface<ShaderCase> {
  protected:
    rv::MeshRenderer& addContainer(const ShaderCase& c) {
        rv::SceneObject& o = world.createObject("Container");
        o.transform().setPosition(c.position);
        o.transform().setEulerAngles({0, 0, c.roll});
        o.transform().setLocalScale({6, 8, 2});
        auto& r = o.addComponent<rv::MeshRenderer>();
        r.shape = rv::MeshShape::Box;
        rv::Material& m = r.material();
        m.shader = "Liquid";
        m.setColor("_Tint", {1, 0, 0, 1});
        m.setFloat("_FillAmount", c.fill);
        m.setFloat("_WobbleX", c.wobble.x);
        m.setFloat("_WobbleZ", c.wobble.y);
        return r;
    }
    Rgba seen(rv::Vec2 p) const {
        const rv::Vec3 s =
            camera_->worldToScreenPoint({p.x, p.y, -1}, {rvtest::kViewWidth, rvtest::kViewHeight});
        return at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static bool isLiquid(Rgba c) { return c.r > 80 && c.r > c.b + 40; }
    static bool isBackground(Rgba c) { return c.r < 10 && c.g < 10 && c.b > 245; }

    rv::Camera* camera_ = nullptr;
};

TEST_P(LiquidShaderTest, LiquidBelowTheLevelNothingAbove) {
    const ShaderCase& c = GetParam();
    camera_ = &addCamera({0, 0, 1, 1});
    addContainer(c);
    draw();
    for (const Probe& p : c.probes) {
        const Rgba got = seen(p.at);
        EXPECT_TRUE(p.liquid ? isLiquid(got) : isBackground(got))
            << "at (" << p.at.x << ", " << p.at.y << ") wanted " << (p.liquid ? "liquid" : "sky")
            << ", got (" << got.r << ", " << got.g << ", " << got.b << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiquidShaderTest,
    ::testing::Values(
        // The level is at fill x height above the bottom: -4 + 0.25 x 8 = -2.
        ShaderCase{"QuarterFull",
                   {0, 0, 0},
                   0,
                   0.25f,
                   {0, 0},
                   {{{0, -3}, true}, {{2, -2.6f}, true}, {{0, -1.4f}, false}, {{0, 3}, false}}},
        ShaderCase{"Full", {0, 0, 0}, 0, 1, {0, 0}, {{{0, -3}, true}, {{0, 3.5f}, true}}},
        ShaderCase{"Empty", {0, 0, 0}, 0, 0, {0, 0}, {{{0, -3.8f}, false}, {{0, 0}, false}}},
        // The level follows the container's origin.
        ShaderCase{
            "RaisedHalfFull", {0, 1.5f, 0}, 0, 0.5f, {0, 0}, {{{0, 1}, true}, {{0, 2}, false}}},
        // Turned, the level stays level in the world: at the same height on both sides.
        ShaderCase{
            "TurnedHalfFull",
            {0, 0, 0},
            20,
            0.5f,
            {0, 0},
            {{{-2, -0.6f}, true}, {{2, -0.6f}, true}, {{-2, 0.6f}, false}, {{2, 0.6f}, false}}},
        // A wobble of 1 leans the level by one unit per unit of x: up on the right.
        ShaderCase{
            "LeansRight",
            {0, 0, 0},
            0,
            0.5f,
            {1, 0},
            {{{2, 1.2f}, true}, {{-2, 1.2f}, false}, {{-2, -1.2f}, false}, {{-2, -2.6f}, true}}},
        ShaderCase{
            "LeansLeft",
            {0, 0, 0},
            0,
            0.5f,
            {-1, 0},
            {{{-2, 1.2f}, true}, {{2, 1.2f}, false}, {{2, -1.2f}, false}, {{2, -2.6f}, true}}},
        // Along z: up at the back (z = 1), down at the front (z = -1), the top seen between.
        ShaderCase{"LeansBack",
                   {0, 0, 0},
                   0,
                   0.5f,
                   {0, 1},
                   {{{0, -1.5f}, true}, {{0, -0.5f}, true}, {{0, 0.5f}, true}, {{0, 1.5f}, false}}},
        ShaderCase{
            "LeansForward", {0, 0, 0}, 0, 0.5f, {0, -1}, {{{0, 0.6f}, true}, {{0, 1.5f}, false}}}),
    [](const ::testing::TestParamInfo<ShaderCase>& info) { return std::string(info.param.name); });

TEST_F(LiquidShaderTest, ContainersSharingAMaterialEachFillFromTheirOwnOrigin) {
    // One material, so one instanced draw: the level must come from each instance's own pose.
    camera_ = &addCamera({0, 0, 1, 1});
    auto shared = std::make_shared<rv::Material>();
    shared->shader = "Liquid";
    shared->setColor("_Tint", {1, 0, 0, 1});
    shared->setFloat("_FillAmount", 0.5f);
    for (float x : {-3.5f, 3.5f}) {
        rv::SceneObject& o = world.createObject("Container");
        o.transform().setPosition({x, x < 0 ? -1.5f : 1.5f, 0});
        o.transform().setLocalScale({3, 6, 2});
        auto& r = o.addComponent<rv::MeshRenderer>();
        r.shape = rv::MeshShape::Box;
        r.setSharedMaterial(shared);
    }
    draw();
    EXPECT_EQ(renderer.stats().meshes, 2);
    EXPECT_TRUE(isLiquid(seen({-3.5f, -2.5f})));
    EXPECT_TRUE(isBackground(seen({-3.5f, -0.5f}))) << "left level at -1.5";
    EXPECT_TRUE(isLiquid(seen({3.5f, 0.5f}))) << "right level at 1.5";
    EXPECT_TRUE(isBackground(seen({3.5f, 2.5f})));
}

TEST_F(LiquidShaderTest, TheTopIsLighterThanTheSideAndTheWobbleMovesTheSurfaceLine) {
    // Seen from above, the cut shows the liquid's top; a tilt moves where the top ends.
    rv::Camera& cam = addCamera({0, 0, 1, 1});
    cam.transform().setPosition({0, 6, -10});
    cam.transform().setEulerAngles({30, 0, 0});
    camera_ = &cam;
    rv::MeshRenderer& r = addContainer({"", {0, 0, 0}, 0, 0.5f, {0, 0}, {}});
    r.transform().setLocalScale({6, 8, 6});
    rv::Material& m = r.material();
    // The first row from the top, and from the bottom, that shows liquid in column x.
    auto columnTop = [&](int x) {
        for (int y = rvtest::kViewHeight - 1; y >= 0; --y)
            if (isLiquid(at(x, y))) return y;
        return -1;
    };
    auto columnBottom = [&](int x) {
        for (int y = 0; y < rvtest::kViewHeight; ++y)
            if (isLiquid(at(x, y))) return y;
        return -1;
    };
    const int x0 = rvtest::kViewWidth / 2, left = x0 - 5, right = x0 + 5;
    draw();
    const int flatTop = columnTop(x0), flatLeft = columnTop(left), flatRight = columnTop(right);
    ASSERT_GT(flatTop, 0);
    EXPECT_NEAR(flatLeft, flatTop, 1) << "level";
    EXPECT_NEAR(flatRight, flatTop, 1) << "level";
    const Rgba top = at(x0, flatTop - 1), side = at(x0, columnBottom(x0) + 1);
    EXPECT_TRUE(isLiquid(side)) << side.r << " " << side.g << " " << side.b;
    EXPECT_GT(top.g + top.b, side.g + side.b + 60)
        << "top (" << top.r << ", " << top.g << ", " << top.b << "), side (" << side.r << ", "
        << side.g << ", " << side.b << ")";
    EXPECT_GT(top.r, side.r) << "lighter, not just paler";

    m.setFloat("_WobbleX", 1.0f);
    draw();
    EXPECT_GE(columnTop(right), flatRight + 3) << "the right side rises";
    EXPECT_LE(columnTop(left), flatLeft - 3) << "the left side sinks";
}

}  // namespace
