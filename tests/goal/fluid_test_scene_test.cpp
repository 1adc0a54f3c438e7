// The bundled fluid test scene run headless for a few seconds: the spout pours onto the ground,
// the water runs into the tank, the drain takes it away, none of it passes through the ground's
// collider chain, and the bubble holds its water until it is tapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/game_types.h"
#include "platform/assets/assets.h"
#include "platform/assets/build_list.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_renderer.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/spline/spline.h"

namespace {

struct OneScene : rv::SceneSource {
    int count() const override { return 1; }
    std::string name(int) const override { return "FluidTest"; }
    std::string path(int) const override { return "Scenes/FluidTest"; }
    void build(rv::World& w, rv::Scene& s, int) override {
        rv::BuildListSource::buildInto(w, s, "Scenes/FluidTest", problems);
    }
    std::vector<rv::ContentProblem> problems;
};

// The ground's curve as a polyline in world space, for the height of its top at any x.
struct GroundLine {
    std::vector<rv::Vec2> points;  // x increasing
    explicit GroundLine(const rv::Spline& spline) {
        for (int i = 0; i <= 400; ++i)
            points.emplace_back(spline.positionAtPercent(static_cast<float>(i) / 400.0f));
        std::sort(points.begin(), points.end(), [](rv::Vec2 a, rv::Vec2 b) { return a.x < b.x; });
    }
    float minX() const { return points.front().x; }
    float maxX() const { return points.back().x; }
    float heightAt(float x) const {
        auto it = std::lower_bound(points.begin(), points.end(), x,
                                   [](rv::Vec2 p, float v) { return p.x < v; });
        if (it == points.begin()) return it->y;
        if (it == points.end()) return points.back().y;
        const rv::Vec2 a = *(it - 1), b = *it;
        return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
    }
};

TEST(FluidTestScene, WaterRunsDownTheGroundIntoTheTankAndOutOfTheDrain) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    rv::Log::clear();
    rv::World world;
    rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
    auto source = std::make_shared<OneScene>();
    world.scenes().setSource(source);
    ASSERT_TRUE(world.scenes().loadNow(0));
    for (const auto& p : source->problems)
        ADD_FAILURE() << p.text();
    const float dt = 1.0f / 60.0f;
    world.step(dt);

    rv::SceneObject* waterObject = world.find("Water");
    ASSERT_NE(waterObject, nullptr);
    rv::FluidSolver* solver = waterObject->getComponent<rv::FluidSolver>();
    ASSERT_NE(solver, nullptr);
    rv::FluidRenderer* drawer = waterObject->getComponent<rv::FluidRenderer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->drawnSolver(), solver);
    rv::SceneObject* spout = world.find("Spout");
    rv::SceneObject* bubble = world.find("Bubble");
    rv::SceneObject* slide = world.find("Slide");
    rv::SceneObject* drain = world.find("Drain");
    ASSERT_TRUE(spout && bubble && slide && drain);
    rv::FluidEmitter* pour = spout->getComponent<rv::FluidEmitter>();
    rv::FluidEmitter* held = bubble->getComponentInChildren<rv::FluidEmitter>();
    ASSERT_TRUE(pour && held);
    const GroundLine ground(*slide->getComponent<rv::Spline>());

    // Particles the drain touched (WaterCollision removes those before the next step).
    int drained = 0;
    const uint64_t watch =
        solver->collision.subscribe([&](rv::FluidSolver&, const rv::FluidContacts& contacts) {
            rv::FluidColliderWorld& colliders = rv::FluidColliderWorld::of(world);
            for (const rv::FluidContact& c : contacts) {
                const rv::Collider* owner = colliders.handle(c.bodyB).owner;
                if (c.distance < 0.01f && owner && &owner->object() == drain) ++drained;
            }
        });

    // The tank's inside and the drain's top, from the scene (see tools/make_scenes.py).
    const rv::Vec2 tankLo(2.0f, -3.4f), tankHi(7.0f, 0.2f);
    const float drainTop = drain->transform().position().y + 0.08f;
    int throughGround = 0, maxInTank = 0;
    for (int frame = 0; frame < 240; ++frame) {
        world.step(dt);
        const auto positions = solver->positions();
        int inTank = 0;
        for (int i : solver->activeParticles()) {
            const rv::Vec2 p = positions[static_cast<size_t>(i)];
            // Under the ground's top, inside it or just below it, where the chain is solid.
            if (p.x > ground.minX() + 0.2f && p.x < ground.maxX() - 0.2f) {
                const float below = ground.heightAt(p.x) - p.y;
                if (below > 0.15f && below < 1.2f) ++throughGround;
            }
            if (p.x > tankLo.x && p.x < tankHi.x && p.y > tankLo.y && p.y < tankHi.y) ++inTank;
        }
        maxInTank = std::max(maxInTank, inTank);
    }
    EXPECT_GT(pour->activeCount(), 200) << "the spout pours";
    EXPECT_GT(maxInTank, 50) << "water reaches the tank";
    EXPECT_GT(drained, 20) << "the drain takes water";
    EXPECT_EQ(throughGround, 0) << "particle frames found under the ground's top";
    // What the drain touched is gone: nothing lies deep in it.
    int inDrain = 0;
    for (int i : solver->activeParticles()) {
        const rv::Vec2 p = solver->positions()[static_cast<size_t>(i)];
        if (p.x > 2.1f && p.x < 2.8f && p.y > tankLo.y && p.y < drainTop - 0.1f) ++inDrain;
    }
    EXPECT_EQ(inDrain, 0) << "particles left lying in the drain";
    EXPECT_EQ(held->activeCount(), 0) << "the bubble holds its water back";

    // A tap on the bubble lets its water out.
    rv::Camera* camera = rv::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    const rv::Vec3 s =
        camera->worldToScreenPoint(bubble->transform().position(), world.input().screenSize());
    world.input().pointerPress({s.x, s.y});
    world.step(dt);
    world.input().pointerRelease({s.x, s.y});
    for (int frame = 0; frame < 30; ++frame)
        world.step(dt);
    EXPECT_GT(held->activeCount(), 0) << "the bubble let its water out";
    solver->collision.unsubscribe(watch);

    for (const rv::LogLine& line : rv::Log::lines())
        EXPECT_NE(line.level, rv::LogLevel::Warning) << line.text;
}

}  // namespace
