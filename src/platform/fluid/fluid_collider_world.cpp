/*
 * Keeps two parallel arrays under one index: who owns a collider, and the shape state the fluid
 * steps with. Removal empties a slot instead of erasing it, so the indices held by other
 * components stay valid.
 */
#include "platform/fluid/fluid_collider_world.h"

#include "platform/fluid/fluid_collider.h"
#include "platform/physics/collider.h"

namespace rv {

int FluidColliderWorld::add(FluidCollider& fluidCollider, Collider& collider) {
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = size();
        entries_.emplace_back();
        states_.emplace_back();
    }
    entries_[index] = Entry{Ref<FluidCollider>(&fluidCollider), Ref<Collider>(&collider), true};
    fluid::FluidColliderState& s = states_[index];
    s = fluid::FluidColliderState{};
    s.from = s.to = collider.worldShape();
    s.blocks = !collider.isTrigger;
    return index;
}

void FluidColliderWorld::remove(int index) {
    // A second removal of the same index must stop here, or free_ would hold it twice and add()
    // would hand it to two colliders.
    if (index < 0 || index >= size() || !entries_[index].fluidCollider.token()) return;
    entries_[index] = Entry{};
    states_[index].active = false;
    free_.push_back(index);
}

FluidColliderHandle FluidColliderWorld::handle(int index) const {
    if (index < 0 || index >= size()) return {};
    return {entries_[index].collider.get(), entries_[index].fluidCollider.get()};
}

void FluidColliderWorld::capture() {
    const double now = world_->time().fixedTime;
    // A second solver asking in the same step would otherwise set from equal to to, losing the
    // sweep, and wipe the pushes already gathered.
    if (now == capturedAt_) return;
    capturedAt_ = now;
    for (size_t i = 0; i < entries_.size(); ++i) {
        fluid::FluidColliderState& s = states_[i];
        s.impulse = Vec3(0.0f);
        s.angularImpulse = 0;
        Collider* c = entries_[i].collider.get();
        FluidCollider* f = entries_[i].fluidCollider.get();
        s.active = c && f && c->isActiveAndEnabled() && f->isActiveAndEnabled();
        if (!s.active) continue;
        // A shape at x = 1 last step and 1.2 now sweeps from 1 to 1.2; a fresh one starts and ends
        // at 1.2.
        s.from = entries_[i].fresh ? c->worldShape() : s.to;
        s.to = c->worldShape();
        s.blocks = !c->isTrigger;
        entries_[i].fresh = false;
    }
}

}  // namespace rv
