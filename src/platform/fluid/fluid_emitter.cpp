#include "platform/fluid/fluid_emitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/fluid/fluid_simulation.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rv {

namespace {
// Above this a pour is a mistake, not water: the solver's own speed limit is lower still.
constexpr float kMaxPourSpeed = 1000.0f;
}  // namespace

int FluidEmitter::capacity() const {
    return blueprint ? std::max(0, blueprint->particleCount) : 0;
}

bool FluidEmitter::isAlive(int index) const {
    return index >= 0 && index < static_cast<int>(alive_.size()) && alive_[index] != 0;
}

void FluidEmitter::onEnable() {
    FluidSolver* s = object().getComponentInParent<FluidSolver>();
    if (!s) s = world().findFirst<FluidSolver>(true);
    if (s) s->addEmitter(*this);
}

void FluidEmitter::onDisable() {
    if (FluidSolver* s = solver_.get()) s->removeEmitter(*this);
}

void FluidEmitter::place(int offset, int capacity) {
    offset_ = offset;
    placedCapacity_ = capacity;
    activeCount_ = 0;
    life_.assign(capacity, 0.0f);
    alive_.assign(capacity, 0);
    free_.resize(capacity);
    // Lowest index first out, so a fresh emitter fills 0, 1, 2...
    for (int i = 0; i < capacity; ++i)
        free_[i] = capacity - 1 - i;
    front_ = 0;
}

int FluidEmitter::spawnParticle(Vec2 position, Vec2 velocity) {
    FluidSolver* s = solver_.get();
    if (!s) return -1;
    if (offset_ < 0 || placedCapacity_ != capacity()) s->layOut();
    if (free_.empty()) return -1;
    const int i = free_.back();
    free_.pop_back();
    s->simulation().spawn(offset_ + i, position, velocity);
    alive_[i] = 1;
    life_[i] = blueprint && blueprint->lifespan > 0 ? blueprint->lifespan
                                                    : std::numeric_limits<float>::infinity();
    ++activeCount_;
    return i;
}

float FluidEmitter::nextSpread() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void FluidEmitter::update(fluid::FluidSimulation& sim, float dt) {
    if (!seeded_) {
        rng_ = static_cast<uint32_t>(seed) * 2654435761u + 0x9E3779B9u;
        if (rng_ == 0) rng_ = 1;
        seeded_ = true;
    }
    const bool ages = blueprint && blueprint->lifespan > 0;
    for (int i = 0; i < placedCapacity_; ++i) {
        if (!alive_[i]) continue;
        if (ages && life_[i] > 0) life_[i] -= dt;
        if (life_[i] <= 0) {
            sim.remove(offset_ + i);
            alive_[i] = 0;
            life_[i] = 0;
            free_.push_back(i);
            --activeCount_;
        }
    }
    // Whatever the fields hold (a huge or infinite speed, a zero radius), every count below
    // stays within the emitter's capacity before it becomes an int.
    if (!emitting || !blueprint || !(speed > 0) || !(dt > 0) || !(dt < 1e3f)) return;
    const float spacing = 2.0f * blueprint->particleRadius;
    if (!(spacing > 0) || !std::isfinite(spacing)) return;
    const float pour = std::min(speed, kMaxPourSpeed);
    // Never more rows, nor more a row, than the emitter has particles.
    const float room = static_cast<float>(std::max(placedCapacity_, 1));
    const float nozzle = width / spacing + 1e-4f;
    const int perRow = nozzle >= 1.0f ? static_cast<int>(std::min(nozzle, room)) : 1;
    front_ += pour * dt;
    // A hair of slack, so a speed of exactly one spacing per step makes a row every step.
    const float wantedRows = front_ / spacing + 1e-4f;
    const float roomRows = room + 1.0f;
    const int rows = static_cast<int>(std::min(wantedRows, roomRows));
    front_ =
        wantedRows > roomRows ? 0.0f : std::max(0.0f, front_ - static_cast<float>(rows) * spacing);
    const Vec3 origin = transform().position();
    const Vec3 along = transform().right();
    Vec2 dir(along.x, along.y);
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec2(1, 0);
    const Vec2 across(-dir.y, dir.x);
    const float spread =
        std::isfinite(randomVelocity) ? std::min(randomVelocity, kMaxPourSpeed) : 0.0f;
    const float life = ages ? blueprint->lifespan : std::numeric_limits<float>::infinity();
    for (int r = rows - 1; r >= 0; --r) {
        // Earlier rows of this step have travelled further.
        const float out = front_ + static_cast<float>(r) * spacing;
        for (int k = 0; k < perRow; ++k) {
            if (free_.empty()) return;
            const int i = free_.back();
            free_.pop_back();
            const float side =
                (static_cast<float>(k) - 0.5f * static_cast<float>(perRow - 1)) * spacing;
            const Vec2 p = Vec2(origin) + dir * out + across * side;
            const Vec2 v = dir * pour + Vec2(nextSpread(), nextSpread()) * spread;
            sim.spawn(offset_ + i, p, v);
            alive_[i] = 1;
            life_[i] = life;
            ++activeCount_;
        }
    }
}

}  // namespace rv
