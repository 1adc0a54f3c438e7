#pragma once
// The one registry of the scene's colliders that the water runs on.
#include <span>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/fluid/fluid_simulation.h"
#include "platform/scene/world.h"

namespace rv {

class Collider;
class FluidCollider;

/// What a contact's collider index names.
struct FluidColliderHandle {
    /// The collider component whose shape the water meets (nullptr for a freed index).
    Collider* owner = nullptr;
    /// The fluid-collider component that entered it.
    FluidCollider* fluidCollider = nullptr;
};

/// Made on first use, one per world; every solver of the world reads the same colliders.
class FluidColliderWorld : public Service {
  public:
    explicit FluidColliderWorld(World& world) : world_(&world) {}
    static FluidColliderWorld& of(World& world) { return world.service<FluidColliderWorld>(); }

    /// Enters a collider; returns its index (indices of removed colliders are reused).
    int add(FluidCollider& fluidCollider, Collider& collider);
    void remove(int index);
    /// The number of indices in use or free.
    int size() const { return static_cast<int>(entries_.size()); }
    FluidColliderHandle handle(int index) const;

    /// Takes every collider's current shape: the previous one becomes the start of this physics
    /// step's sweep, and the pushes of the last step are cleared. Runs once per physics step,
    /// however many solvers ask.
    void capture();
    /// The colliders as the fluid steps them, by index.
    std::span<fluid::FluidColliderState> states() { return states_; }
    const fluid::FluidColliderState& state(int index) const { return states_[index]; }

  private:
    struct Entry {
        Ref<FluidCollider> fluidCollider;
        Ref<Collider> collider;
        bool fresh = true;  // no shape taken yet: the sweep starts where it is
    };
    World* world_;
    std::vector<Entry> entries_;
    std::vector<fluid::FluidColliderState> states_;
    std::vector<int> free_;
    double capturedAt_ = -1;
};

}  // namespace rv
