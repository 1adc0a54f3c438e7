#pragma once
// Water placed by hand: a solver without gravity and an emitter that does not emit, on an
// object "Water". Nothing steps the fluid itself (there is no updater), so particles stay where
// a test puts them, and what reads the water (a camera following it, a gauge counting it) sees
// only that.
#include <functional>
#include <memory>

#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/scene/world.h"

namespace rv::test {

struct StillWater {
    std::shared_ptr<FluidBlueprint> blueprint = std::make_shared<FluidBlueprint>();
    FluidSolver* solver = nullptr;
    FluidEmitter* emitter = nullptr;

    /// Room for `particles` particles of `radius` world units.
    StillWater(World& world, int particles, float radius = FluidBlueprint{}.particleRadius) {
        blueprint->particleCount = particles;
        blueprint->particleRadius = radius;
        SceneObject& water = world.createObject("Water");
        solver = &water.addComponent<FluidSolver>();
        solver->gravity = {0, 0};
        emitter = &water.addComponent<FluidEmitter>();
        emitter->blueprint = blueprint;
        emitter->emitting = false;
    }

    /// Takes away every particle whose position `which` picks, with one step of `dt` seconds of
    /// the water (the step that removes them).
    void remove(const std::function<bool(Vec2)>& which, float dt) {
        const auto positions = solver->positions();
        for (int i = 0; i < emitter->capacity(); ++i)
            if (emitter->isAlive(i) &&
                which(positions[static_cast<size_t>(emitter->solverIndex(i))]))
                emitter->life()[static_cast<size_t>(i)] = 0;
        solver->step(dt, 1);
    }

    /// All of the water in one particle at `p`: the others go first, with a step of `dt`.
    void onlyAt(Vec2 p, float dt = 0.02f) {
        remove([](Vec2) { return true; }, dt);
        emitter->spawnParticle(p);
    }
};

}  // namespace rv::test
