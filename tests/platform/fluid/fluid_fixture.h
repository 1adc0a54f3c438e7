#pragma once
// A world with a solver, its updater, tanks of box colliders and blocks of still water.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/base/log.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

namespace fluidtest {

using rv::Vec2;
using rv::Vec3;

/// A small scene of its own per test case (cases of a table each get a fresh one).
struct FluidScene {
    /// `workers`: the threads the world's fluid runs its loops on (none: the test's own).
    explicit FluidScene(rv::RangeRunner* workers = nullptr) : world(withWorkers(workers)) {
        rv::Log::setEcho(false);
    }
    static rv::WorldConfig withWorkers(rv::RangeRunner* workers) {
        rv::WorldConfig config;
        config.workers = workers;
        return config;
    }

    rv::World world;
    rv::SceneObject& solverObject = world.createObject("Water");
    rv::FluidSolver& solver = solverObject.addComponent<rv::FluidSolver>();
    rv::FluidUpdater& updater = solverObject.addComponent<rv::FluidUpdater>();

    static std::shared_ptr<rv::FluidBlueprint> blueprint(int count, float lifespan = 0) {
        auto b = std::make_shared<rv::FluidBlueprint>();
        b->particleCount = count;
        b->lifespan = lifespan;
        return b;
    }
    /// An emitter under the solver, at `position`, pointing along +x unless turned.
    rv::FluidEmitter& emitter(std::shared_ptr<rv::FluidBlueprint> b, Vec2 position = {0, 0},
                              float speed = 0, float angleDegrees = 0) {
        rv::SceneObject& o = world.createObject("Emitter");
        o.transform().setParent(&solverObject.transform());
        o.transform().setPosition(Vec3(position, 0));
        o.transform().setEulerAngles(Vec3(0, 0, angleDegrees));
        auto& e = o.addComponent<rv::FluidEmitter>();
        e.blueprint = std::move(b);
        e.speed = speed;
        return e;
    }
    /// A box the water meets, of `size` (x, y) centred at `center`, turned about z.
    rv::BoxCollider& box(Vec2 center, Vec2 size, float angleDegrees = 0, bool trigger = false) {
        rv::SceneObject& o = world.createObject("Box");
        o.transform().setPosition(Vec3(center, 0));
        o.transform().setEulerAngles(Vec3(0, 0, angleDegrees));
        auto& b = o.addComponent<rv::BoxCollider>();
        b.size = Vec3(size, 1.0f);
        b.isTrigger = trigger;
        o.addComponent<rv::FluidCollider>();
        return b;
    }
    /// Four walls round the inside [lo, hi].
    void tank(Vec2 lo, Vec2 hi, float wall = 0.4f) {
        const Vec2 mid = (lo + hi) * 0.5f, span = hi - lo;
        box({mid.x, lo.y - wall / 2}, {span.x + 2 * wall, wall});
        box({mid.x, hi.y + wall / 2}, {span.x + 2 * wall, wall});
        box({lo.x - wall / 2, mid.y}, {wall, span.y + 2 * wall});
        box({hi.x + wall / 2, mid.y}, {wall, span.y + 2 * wall});
    }
    /// A block of cols x rows particles of the emitter at the rest spacing, from `lo`.
    void block(rv::FluidEmitter& e, Vec2 lo, int cols, int rows) {
        const float s = 2 * e.blueprint->particleRadius;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                e.spawnParticle(lo + Vec2((x + 0.5f) * s, (y + 0.5f) * s));
    }
    /// n frames of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.step(world.time().fixedDeltaTime);
    }
    Vec2 position(int particle) const { return solver.positions()[particle]; }
    rv::SceneObject& object(const char* name, Vec2 position) {
        rv::SceneObject& o = world.createObject(name);
        o.transform().setPosition(Vec3(position, 0));
        return o;
    }
};

struct FluidFixture : ::testing::Test, FluidScene {};

}  // namespace fluidtest
