// Drawing the water, read back from a small headless view: one body where the particles are,
// the background elsewhere, a lone drop as a small blob, nothing without particles, the depth of
// the plane z = 0 against the scene, and a view that changes size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fluid_fixture.h"
#include "platform/fluid/fluid_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/gl_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_drawable.h"
#include "support/allocation_counter.h"
#include "support/gl_test_fixture.h"

namespace fluidtest {
namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;
// With the camera 5 units in front of the plane at 60 degrees: about 10.4 pixels a world unit.
constexpr float kCameraDistance = 5.0f;
constexpr float kRadius = 0.25f;  // particle radius: a spacing of 0.5

rv::GlContext& sharedGl() {
    return rvtest::sharedGlOfSize(kWidth, kHeight);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

const rv::Color kBackground{0.2f, 0.2f, 0.2f, 1};

bool isBackground(Rgb c) {
    const int bg = static_cast<int>(kBackground.r * 255 + 0.5f);
    return std::abs(c.r - bg) <= 3 && std::abs(c.g - bg) <= 3 && std::abs(c.b - bg) <= 3;
}
/// Mostly the water's blue over the grey background.
bool isWater(Rgb c) {
    return c.b > 150 && c.b > c.r + 70 && c.g > c.r + 30;
}
::testing::AssertionResult waterAt(Rgb c) {
    if (isWater(c)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << c.r << ", " << c.g << ", " << c.b << ") is not water-coloured";
}
::testing::AssertionResult backgroundAt(Rgb c) {
    if (isBackground(c)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << c.r << ", " << c.g << ", " << c.b << ") is not the background";
}

class FluidRendererTest : public ::testing::Test, public FluidScene {
  protected:
    FluidRendererTest() {
        sharedGl();
        rv::SceneObject& cam = world.createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -kCameraDistance});
        camera = &cam.addComponent<rv::Camera>();
        camera->background = kBackground;
        camera->fieldOfView = 60;
        auto b = blueprint(200);
        b->particleRadius = kRadius;
        water = &emitter(b);
        // On an object of its own under the solver: it finds the solver above it.
        rv::SceneObject& d = world.createObject("Water Drawer");
        d.transform().setParent(&solverObject.transform());
        drawer = &d.addComponent<rv::FluidRenderer>();
    }

    /// Particles at the rest spacing, cols x rows, centred on `centre`.
    void blockAround(Vec2 centre, int cols, int rows) {
        const float s = 2 * kRadius;
        block(*water, centre - Vec2(cols * s, rows * s) * 0.5f, cols, rows);
    }

    void draw(rv::IVec2 size = {kWidth, kHeight}) {
        size_ = size;
        renderer.drawScene(world, size);
        renderer.endFrame();
        pixels_ = renderer.readPixels(size);
    }
    /// The colour at world point (x, y, 0).
    Rgb at(Vec2 p) const {
        const Vec3 s = camera->worldToScreenPoint(Vec3(p, 0), Vec2(size_));
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        EXPECT_TRUE(x >= 0 && x < size_.x && y >= 0 && y < size_.y) << "off the view";
        const size_t i = (static_cast<size_t>(size_.y - 1 - y) * size_.x + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    int waterPixels() const {
        int n = 0;
        for (size_t i = 0; i + 3 < pixels_.size(); i += 4)
            if (isWater({pixels_[i], pixels_[i + 1], pixels_[i + 2]})) ++n;
        return n;
    }

    rv::Camera* camera = nullptr;
    rv::FluidEmitter* water = nullptr;
    rv::FluidRenderer* drawer = nullptr;
    rv::Renderer renderer;
    rv::IVec2 size_{kWidth, kHeight};
    std::vector<uint8_t> pixels_;
};

class BlockOfWater : public FluidRendererTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BlockOfWater, IsOneBodyWhereTheParticlesAreAndBackgroundElsewhere) {
    drawer->halfResolution = GetParam();
    blockAround({-1, 0}, 6, 4);  // x -2.5 to 0.5, y -1 to 1
    draw();
    EXPECT_EQ(drawer->drawnParticles(), 24);
    EXPECT_EQ(drawer->targetSize(), GetParam() ? rv::IVec2(40, 30) : rv::IVec2(80, 60));
    // On particles and between them alike: the discs melt into one surface, not dots.
    for (Vec2 p : {Vec2(-1, 0), Vec2(-1.25f, 0.25f), Vec2(-2, -0.5f), Vec2(0, 0.5f)})
        EXPECT_TRUE(waterAt(at(p))) << p.x << ", " << p.y;
    // Clear of the block by more than a disc's radius.
    for (Vec2 p : {Vec2(1.8f, 0), Vec2(-1, 2.2f), Vec2(-1, -2.2f), Vec2(-3.8f, 0)})
        EXPECT_TRUE(backgroundAt(at(p))) << p.x << ", " << p.y;
    EXPECT_EQ(rv::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, BlockOfWater, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Half" : "Full");
                         });

TEST_F(FluidRendererTest, TheTopSurfaceIsLighterThanTheWaterBelowIt) {
    blockAround({0, 0}, 8, 6);  // y -1.5 to 1.5
    draw();
    // The lightest water in the top sixth of the block, a pixel row at a time.
    int lightest = 0;
    for (float y = 1.7f; y > 1.0f; y -= 0.05f)
        if (const Rgb c = at({0.2f, y}); isWater(c)) lightest = std::max(lightest, c.r + c.g);
    const Rgb deep = at({0.2f, -0.8f});
    ASSERT_TRUE(waterAt(deep));
    EXPECT_GT(lightest, deep.r + deep.g + 60);
}

TEST_F(FluidRendererTest, ALoneDropIsASmallBlob) {
    blockAround({-1.5f, 0}, 4, 4);
    water->spawnParticle({1.5f, 0.5f});
    draw();
    // The sum at its centre is 1, past the threshold of 0.4: it shows, about 1.3 radii across.
    EXPECT_TRUE(waterAt(at({1.5f, 0.5f})));
    for (Vec2 d : {Vec2(2.2f, 0), Vec2(-2.2f, 0), Vec2(0, 2.2f), Vec2(0, -2.2f)})
        EXPECT_TRUE(backgroundAt(at(Vec2(1.5f, 0.5f) + d * kRadius))) << d.x << ", " << d.y;
    // Between the drop and the block, nothing joins them.
    EXPECT_TRUE(backgroundAt(at({0.2f, 0.3f})));
}

TEST_F(FluidRendererTest, AThresholdAboveOneHidesALoneDropButNotABody) {
    drawer->threshold = 1.05f;
    blockAround({-1.5f, 0}, 4, 4);
    water->spawnParticle({1.5f, 0.5f});
    draw();
    EXPECT_TRUE(backgroundAt(at({1.5f, 0.5f})));
    EXPECT_TRUE(waterAt(at({-1.5f, 0})));
}

struct StreakCase {
    const char* name;
    float streak;
    bool trailShows;
};

class Streaks : public FluidRendererTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(Streaks, AFastDropIsDrawnOutBehindItNotAheadOfIt) {
    drawer->streak = GetParam().streak;
    water->spawnParticle({0, 0}, {10, 0});  // 10 m/s to the right
    draw();
    EXPECT_TRUE(waterAt(at({0, 0})));
    EXPECT_EQ(isWater(at({-0.5f, 0})), GetParam().trailShows);
    EXPECT_TRUE(backgroundAt(at({0.5f, 0}))) << "nothing ahead of the drop";
    EXPECT_TRUE(backgroundAt(at({0, 0.5f})));
}

INSTANTIATE_TEST_SUITE_P(Cases, Streaks,
                         ::testing::Values(StreakCase{"Round", 0.0f, false},
                                           StreakCase{"Streaked", 0.08f, true}),
                         [](const ::testing::TestParamInfo<StreakCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FluidRendererTest, NoParticlesOrNoSolverDrawNothing) {
    draw();
    EXPECT_EQ(drawer->drawnParticles(), 0);
    EXPECT_EQ(waterPixels(), 0);
    EXPECT_TRUE(backgroundAt(at({0, 0})));

    // Particles that were removed leave nothing behind.
    blockAround({0, 0}, 4, 4);
    draw();
    EXPECT_GT(waterPixels(), 100);
    for (int i = 0; i < water->capacity(); ++i)
        if (water->isAlive(i)) water->life()[static_cast<size_t>(i)] = 0;
    steps(1);
    ASSERT_EQ(solver.activeCount(), 0);
    draw();
    EXPECT_EQ(waterPixels(), 0);

    // A renderer far from any solver finds none and draws nothing.
    rv::SceneObject& lone = world.createObject("Loose Renderer");
    rv::FluidRenderer& loose = lone.addComponent<rv::FluidRenderer>();
    EXPECT_EQ(loose.drawnSolver(), nullptr);
    EXPECT_FALSE(loose.drawVisible());
    draw();
    EXPECT_EQ(waterPixels(), 0);
}

TEST_F(FluidRendererTest, AWarmDrawAllocatesNothing) {
    blockAround({0, 0}, 10, 8);
    draw();  // programs, buffers and the offscreen target made, the disc list grown
    rv::SceneDrawContext context{renderer, renderer.batch(), *camera};
    // The software driver compiles its own variants of the passes in the first few draws
    // (with C++ allocations of its own); by then ours are all made too.
    for (int i = 0; i < 3; ++i) {
        steps(1);
        drawer->draw(context);
    }
    long allocations = 0;
    for (int i = 0; i < 3; ++i) {
        steps(1);  // the water moves between draws (the step is not counted)
        rv::test::countAllocations(true);
        drawer->draw(context);
        rv::test::countAllocations(false);
        allocations += rv::test::allocationsCounted();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(drawer->drawnParticles(), 80);
}

struct DepthCase {
    const char* name;
    float z;  // of an opaque red quad over the middle of the water
    bool waterShows;
};

class WaterDepth : public FluidRendererTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(WaterDepth, ThingsInFrontCoverItAndThingsBehindAreCovered) {
    const DepthCase& c = GetParam();
    blockAround({0, 0}, 8, 6);
    rv::SceneObject& q = world.createObject("Quad");
    q.transform().setPosition({0, 0, c.z});
    q.transform().setLocalScale({1, 1, 1});
    auto& mr = q.addComponent<rv::MeshRenderer>();
    mr.shape = rv::MeshShape::Quad;
    auto m = std::make_shared<rv::Material>();
    m->shader = "Unlit";
    m->setColor({1, 0, 0, 1});
    mr.setSharedMaterial(m);
    draw();
    const Rgb middle = at({0, 0});
    if (c.waterShows) {
        // The water's blue over the quad, with a little of its red showing through.
        EXPECT_GT(middle.b, 150);
        EXPECT_GT(middle.r, 55);
        EXPECT_LT(middle.r, 120);
    } else {
        EXPECT_GT(middle.r, 240);
        EXPECT_LT(middle.b, 10);
    }
    EXPECT_TRUE(waterAt(at({1.5f, 1})));
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterDepth,
                         ::testing::Values(DepthCase{"InFront", -1.0f, false},
                                           DepthCase{"Behind", 1.0f, true}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FluidRendererTest, AResizedViewRemakesTheBufferAndDestroyingFreesIt) {
    blockAround({0, 0}, 4, 4);
    draw();
    EXPECT_EQ(drawer->targetSize(), rv::IVec2(40, 30));
    draw({40, 30});
    EXPECT_EQ(drawer->targetSize(), rv::IVec2(20, 15));
    EXPECT_TRUE(waterAt(at({0, 0})));
    EXPECT_TRUE(backgroundAt(at({1.6f, 0})));
    draw();
    EXPECT_EQ(drawer->targetSize(), rv::IVec2(40, 30));
    EXPECT_TRUE(waterAt(at({0, 0})));

    world.destroy(*drawer);
    steps(1);
    draw();
    EXPECT_EQ(waterPixels(), 0);
    // A new renderer starts from nothing and draws as the first did.
    rv::SceneObject& again = world.createObject("Again");
    again.addComponent<rv::FluidRenderer>().solver.reset(&solver);
    draw();
    EXPECT_TRUE(waterAt(at({0, 0})));
    EXPECT_EQ(rv::gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace fluidtest
