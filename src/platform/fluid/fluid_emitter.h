#pragma once
// A nozzle that pours particles of one blueprint into a solver.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/scene/component.h"

namespace rv {

class FluidSolver;
namespace fluid {
class FluidSimulation;
}

/// Emits rows of particles across a nozzle of `width` at the object's position, along the
/// object's local x axis (turn the object about z to aim it), at `speed`. The solver it pours
/// into is the nearest FluidSolver on its object or above it, else the world's first one.
class FluidEmitter : public Component {
  public:
    /// The water it makes; its particle count is the emitter's capacity.
    std::shared_ptr<FluidBlueprint> blueprint;
    /// Metres per second along the nozzle; 0 stops the flow.
    float speed = 2.0f;
    /// Metres per second of random spread added to each particle's velocity, per axis.
    float randomVelocity = 0.0f;
    /// World units across the nozzle. Usually a few particle spacings.
    float width = 0.3f;
    /// Switched off, an emitter makes no new particles but keeps those it has.
    bool emitting = true;
    /// Seed of the spread, so a run can be repeated.
    int seed = 1;

    void setEmitting(bool on) { emitting = on; }
    /// The blueprint's particle count (0 without a blueprint).
    int capacity() const;
    /// Particles alive now. Water that the solver took out for leaving the level still counts
    /// until its life runs out, so the emitter does not pour it again.
    int activeCount() const { return activeCount_; }
    /// Seconds left per particle, by index inside the emitter. Setting one to 0 (or less)
    /// removes that particle at the start of the next fluid step.
    std::span<float> life() { return life_; }
    std::span<const float> life() const { return life_; }
    bool isAlive(int index) const;
    /// The solver particle index of particle `index` of this emitter, or -1 without a solver.
    int solverIndex(int index) const { return offset_ < 0 ? -1 : offset_ + index; }
    FluidSolver* solver() const { return solver_.get(); }
    /// Puts one particle of this emitter at `position` now, however the nozzle is set (water
    /// that is there from the start). Returns its index inside the emitter, or -1 when the
    /// emitter is full or pours into no solver.
    int spawnParticle(Vec2 position, Vec2 velocity = Vec2(0.0f));

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class FluidSolver;
    /// Removes dead particles, ages the rest and emits for `dt` seconds. Called by the solver.
    void update(fluid::FluidSimulation& sim, float dt);
    /// Takes up solver slots [offset, offset + capacity) and forgets its particles.
    void place(int offset, int capacity);
    float nextSpread();

    Ref<FluidSolver> solver_;
    int offset_ = -1;
    int placedCapacity_ = 0;
    int activeCount_ = 0;
    std::vector<float> life_;
    std::vector<uint8_t> alive_;
    std::vector<int> free_;  // indices inside the emitter, next one to use at the back
    float front_ = 0;        // how far the newest row has moved out of the nozzle
    uint32_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace rv
