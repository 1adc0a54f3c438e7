// What a frame costs to draw: CPU time of one frame (scene walk, sorting, batching, the driver's
// submission, and the software renderer finishing it) and its draw calls, for the kinds of
// crowds a level holds. Drawn headless at 1280x720 with Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/app/frame_painter.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/gl_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/label.h"
#include "platform/ui/canvas.h"

namespace {

const rv::IVec2 kView{1280, 720};

rv::GlContext* context() {
    static std::unique_ptr<rv::GlContext> c = [] {
        rv::GlContextConfig config;
        config.headless = true;
        config.width = kView.x;
        config.height = kView.y;
        std::string error;
        return rv::GlContext::create(config, error);
    }();
    return c.get();
}

void addCamera(rv::World& world) {
    rv::SceneObject& cam = world.createObject("Camera");
    cam.transform().setPosition({0, 0, -12});
    cam.addComponent<rv::Camera>();
}

/// Draws frames of `world` and reports the last frame's draw calls.
void drawFrames(benchmark::State& state, rv::World& world) {
    rv::Renderer renderer;
    world.input().setScreenSize(rv::Vec2(kView));
    for (auto _ : state) {
        rv::paintFrame(world, renderer, kView);
        rv::gl::Finish();
    }
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["quads"] = renderer.stats().quads;
    state.counters["meshes"] = renderer.stats().meshes;
}

void add500Quads(rv::World& world) {
    auto m = std::make_shared<rv::Material>();
    m->setColor({0.4f, 0.7f, 0.3f, 1});
    for (int i = 0; i < 500; ++i) {
        rv::SceneObject& o = world.createObject("Quad");
        o.transform().setPosition({(i % 25) * 0.6f - 7.5f, (i / 25) * 0.4f - 4, 0});
        o.transform().setLocalScale({0.5f, 0.3f, 1});
        auto& r = o.addComponent<rv::MeshRenderer>();
        r.shape = rv::MeshShape::Quad;
        r.setSharedMaterial(m);
    }
}

void add5000ParticleSprites(rv::World& world) {
    auto drop = rv::Texture::disc(32);
    for (int i = 0; i < 5000; ++i) {
        rv::SceneObject& o = world.createObject("Particle");
        o.transform().setPosition({(i % 100) * 0.16f - 8, (i / 100) * 0.16f - 4, 0});
        auto& s = o.addComponent<rv::SpriteRenderer>();
        s.texture = drop;
        s.size = {0.2f, 0.2f};
        s.color = {0.3f, 0.6f, 1, 0.9f};
    }
}

void add200Glyphs(rv::World& world) {
    rv::SceneObject& canvas = world.createUIObject("Canvas");
    *canvas.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    canvas.addComponent<rv::Canvas>();
    // Five lines of forty letters: 200 glyphs.
    const std::string line = "Lead the water down into the goal glass!";
    std::string text = line;
    for (int i = 1; i < 5; ++i)
        text += "\n" + line;
    rv::SceneObject& o = world.createUIObject("Label");
    o.transform().setParent(&canvas.transform(), false);
    auto& label = o.addComponent<rv::Label>();
    label.text = text;
    label.fontSize = 30;
}

/// A frame of a world filled by `fill`.
template <void (*... Fill)(rv::World&)>
void frameOf(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no headless GL context");
    rv::Log::setEcho(false);
    rv::World world;
    addCamera(world);
    (Fill(world), ...);
    drawFrames(state, world);
}

void BM_Frame500Quads(benchmark::State& state) {
    frameOf<add500Quads>(state);
}
BENCHMARK(BM_Frame500Quads)->Unit(benchmark::kMillisecond);

void BM_Frame5000ParticleSprites(benchmark::State& state) {
    frameOf<add5000ParticleSprites>(state);
}
BENCHMARK(BM_Frame5000ParticleSprites)->Unit(benchmark::kMillisecond);

void BM_Frame200Glyphs(benchmark::State& state) {
    frameOf<add200Glyphs>(state);
}
BENCHMARK(BM_Frame200Glyphs)->Unit(benchmark::kMillisecond);

/// All three in one scene: what a busy level asks of a frame.
void BM_FrameQuadsParticlesGlyphs(benchmark::State& state) {
    frameOf<add500Quads, add5000ParticleSprites, add200Glyphs>(state);
}
BENCHMARK(BM_FrameQuadsParticlesGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace
