#include "platform/fluid/fluid_solver.h"

#include <algorithm>

#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/shape_distance.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace rv {

void FluidSolver::addEmitter(FluidEmitter& e) {
    if (std::find(emitters_.begin(), emitters_.end(), &e) != emitters_.end()) return;
    emitters_.push_back(&e);
    e.solver_.reset(this);
    e.offset_ = -1;  // placed at the next step
}

void FluidSolver::removeEmitter(FluidEmitter& e) {
    auto it = std::find(emitters_.begin(), emitters_.end(), &e);
    if (it == emitters_.end()) return;
    for (int i = 0; i < e.placedCapacity_; ++i) {
        sim_.remove(e.offset_ + i);
        actors_[e.offset_ + i] = {};
    }
    e.place(-1, 0);
    e.solver_.reset();
    emitters_.erase(it);
}

void FluidSolver::onDestroy() {
    for (FluidEmitter* e : emitters_) {
        e->place(-1, 0);
        e->solver_.reset();
    }
    emitters_.clear();
}

namespace {
// Kernel radii in rest spacings; the set-up's lattice sum grows with its square.
constexpr float kMaxSmoothing = 4.0f;
}  // namespace

fluid::FluidParameters FluidSolver::parameters() const {
    fluid::FluidParameters p;
    const FluidBlueprint* chosen = nullptr;
    for (const FluidEmitter* e : emitters_)
        if (e->blueprint && (!chosen || e->blueprint->particleRadius > chosen->particleRadius))
            chosen = e->blueprint.get();
    if (chosen) {
        // Bounded here, whatever code set: the kernel's lattice sum runs over radius ratios.
        const float r = chosen->particleRadius;
        p.particleRadius = r >= 1e-4f ? std::min(r, 1.0f) : 1e-4f;
        p.restDensity = chosen->restDensity;
        p.viscosity = chosen->viscosity;
    }
    p.iterations = iterations;
    p.gravity = gravity;
    p.maxSpeed = maxSpeed;
    p.smoothing = smoothing <= kMaxSmoothing ? smoothing : kMaxSmoothing;
    p.relaxation = relaxation;
    p.artificialPressure = artificialPressure;
    p.contactOffset = contactOffset;
    return p;
}

void FluidSolver::layOut() {
    // Ranges are only ever added at the end, so the particles of the other emitters keep their
    // indices; an emitter whose blueprint changed size starts again in a new range.
    for (FluidEmitter* e : emitters_) {
        const int cap = e->capacity();
        if (e->offset_ >= 0 && e->placedCapacity_ == cap) continue;
        for (int i = 0; i < e->placedCapacity_; ++i) {
            sim_.remove(e->offset_ + i);
            actors_[e->offset_ + i] = {};
        }
        const int offset = used_;
        used_ += cap;
        if (sim_.capacity() < used_) sim_.setCapacity(used_);
        actors_.resize(used_);
        e->place(offset, cap);
        for (int i = 0; i < cap; ++i)
            actors_[offset + i] = {e, i};
    }
    configure();
}

void FluidSolver::configure() {
    const fluid::FluidParameters p = parameters();
    if (!(p == sim_.parameters()) || !configured_) {
        sim_.setParameters(p);
        configured_ = true;
    }
}

void FluidSolver::step(float dt, int substeps) {
    // The world's workers, whatever their number: the step's results do not depend on it.
    sim_.setRunner(world().workers());
    layOut();
    for (FluidEmitter* e : emitters_)
        e->update(sim_, dt);
    FluidColliderWorld& colliders = FluidColliderWorld::of(world());
    colliders.capture();
    // Several solvers may push the same collider in one physics step: each hands its bodies
    // only what its own particles added.
    const std::span<fluid::FluidColliderState> states = colliders.states();
    if (pushesBefore_.size() < states.size()) pushesBefore_.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i)
        pushesBefore_[i] = {states[i].impulse, states[i].angularImpulse};
    sim_.step(dt, substeps, states, contacts_);
    pushBodies(colliders);
    if (!collision.empty()) collision.raise(*this, contacts_);
}

void FluidSolver::pushBodies(FluidColliderWorld& colliders) {
    const std::span<fluid::FluidColliderState> states = colliders.states();
    for (size_t i = 0; i < states.size(); ++i) {
        const fluid::FluidColliderState& s = states[i];
        if (!s.active || !s.blocks) continue;
        const Vec3 impulse = s.impulse - pushesBefore_[i].impulse;
        const float turn = s.angularImpulse - pushesBefore_[i].angular;
        if (impulse == Vec3(0.0f) && turn == 0.0f) continue;
        Collider* owner = colliders.handle(static_cast<int>(i)).owner;
        Rigidbody* body = owner ? owner->attachedRigidbody() : nullptr;
        if (!body || body->isKinematic) continue;
        // The water meets the body only once a step, so a light body could take a blow far
        // above anything the water can do (particles squeezed between it and a wall): the
        // speed it gains from the water in one step is bounded.
        const float mass = std::max(body->mass, 1e-3f);
        const float limit = maxBodyAcceleration * world().time().fixedDeltaTime;
        const float gain = glm::length(impulse) / mass;
        const float scale = gain > limit ? limit / gain : 1.0f;
        // The pushes were summed about the shape's centre: the same impulse there, and the turn.
        body->addImpulseAt(impulse * scale, s.to.center);
        if (turn != 0.0f) body->addAngularImpulse(Vec3(0.0f, 0.0f, turn * scale));
    }
}

Vec2 FluidSolver::drawnPosition(int particle) const {
    const Vec2 from = sim_.previousPositions()[static_cast<size_t>(particle)];
    const Vec2 to = sim_.positions()[static_cast<size_t>(particle)];
    return from + (to - from) * world().time().physicsBlend;
}

void FluidSolver::boxQuery(const FluidBoxQuery& query, FluidBoxHits& out) const {
    out.clear();
    ColliderShape box;
    box.kind = ShapeKind::Box;
    box.halfExtents = glm::abs(query.size) * 0.5f;
    const std::span<const Vec2> pos = sim_.positions();
    for (int i : sim_.activeSlots()) {
        const Vec3 local = Vec3(pos[i], 0.0f) - query.center;
        const float d = fluid::localDistance(box, local);
        if (d <= query.maxDistance) out.push_back({i, pos[i], d});
    }
    // Slot order, so a query's answer does not depend on the order particles were emitted in.
    std::sort(out.begin(), out.end(),
              [](const FluidBoxHit& a, const FluidBoxHit& b) { return a.particle < b.particle; });
}

}  // namespace rv
