#pragma once
// A small offscreen OpenGL ES context shared by a test program's GL tests (SDL's offscreen
// driver with Mesa's software renderer: no display needed), and a world drawn into it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/frame_painter.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rvtest {

/// Views stay tiny: the software renderer is fast, but CI has two cores.
inline constexpr int kViewWidth = 64;
inline constexpr int kViewHeight = 48;

/// The program's offscreen context of `width` x `height` pixels, made on first use.
inline rv::GlContext& sharedGlOfSize(int width, int height) {
    static std::unique_ptr<rv::GlContext> context = [&] {
        rv::GlContextConfig config;
        config.headless = true;
        config.width = width;
        config.height = height;
        std::string error;
        auto c = rv::GlContext::create(config, error);
        if (!c) ADD_FAILURE() << "no headless GL context: " << error;
        return c;
    }();
    if (!context) std::abort();
    // One context a program: a second size would be a second window's worth of state.
    if (context->windowSize() != rv::IVec2(width, height)) std::abort();
    return *context;
}

inline rv::GlContext& sharedGl() {
    return sharedGlOfSize(kViewWidth, kViewHeight);
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
};

class GlWorldTest : public ::testing::Test {
  protected:
    GlWorldTest() : gl_(sharedGl()) {}

    /// A camera at (0, 0, -10) looking along +z, clearing to `background`.
    rv::Camera& addCamera(rv::Color background = rv::Color::black(), float fov = 60) {
        rv::SceneObject& o = world.createObject("Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 0, -10});
        rv::Camera& c = o.addComponent<rv::Camera>();
        c.background = background;
        c.fieldOfView = fov;
        return c;
    }

    static std::shared_ptr<rv::Material> unlit(rv::Color color, int queue = 2000) {
        auto m = std::make_shared<rv::Material>();
        m->shader = "Unlit";
        m->renderQueue = queue;
        m->setColor(color);
        return m;
    }

    /// A quad of `size` world units centred at `position`, facing the camera.
    rv::MeshRenderer& addQuad(rv::Vec3 position, float size, std::shared_ptr<rv::Material> m) {
        rv::SceneObject& o = world.createObject("Quad");
        o.transform().setPosition(position);
        o.transform().setLocalScale({size, size, 1});
        rv::MeshRenderer& r = o.addComponent<rv::MeshRenderer>();
        r.shape = rv::MeshShape::Quad;
        r.setSharedMaterial(std::move(m));
        return r;
    }

    /// Draws the world and reads the view back.
    void draw() {
        world.input().setScreenSize({kViewWidth, kViewHeight});
        rv::paintFrame(world, renderer, {kViewWidth, kViewHeight});
        pixels_ = renderer.readPixels({kViewWidth, kViewHeight});
    }

    /// The drawn colour at pixel (x, y) from the bottom-left corner.
    Rgba at(int x, int y) const {
        const size_t i = (static_cast<size_t>(kViewHeight - 1 - y) * kViewWidth + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    Rgba centre() const { return at(kViewWidth / 2, kViewHeight / 2); }

    rv::GlContext& gl_;
    rv::World world;
    rv::Renderer renderer;
    std::vector<uint8_t> pixels_;
};

/// Channels within `tolerance` of the expected 0..255 values.
inline ::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 4) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), wanted (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

}  // namespace rvtest
