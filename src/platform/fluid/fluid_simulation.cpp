#include "platform/fluid/fluid_simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/fluid/kernels.h"
#include "platform/fluid/shape_distance.h"

namespace rv::fluid {

namespace {

template <class T>
void sizeAtLeast(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
}

// Float rounding room for passing a collider over on a bound instead of testing it (world units).
constexpr float kClearSlack = 1e-4f;

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Vec2 clampLength(Vec2 v, float maxLength) {
    const float l2 = v.x * v.x + v.y * v.y;
    if (l2 > maxLength * maxLength) return v * (maxLength / std::sqrt(l2));
    return v;
}

// The world box around a shape in a frame, as far as the plane is concerned.
void planeBounds(const ColliderShape& s, const ShapeFrame& f, Vec2& lo, Vec2& hi, float& zLo,
                 float& zHi) {
    Vec3 extent(s.radius);
    if (s.kind == ShapeKind::Box) {
        extent = Vec3(0.0f);
        for (int c = 0; c < 3; ++c)
            extent += glm::abs(f.toWorld[c]) * s.halfExtents[c];
    } else if (s.kind == ShapeKind::Capsule) {
        extent += glm::abs(f.toWorld[s.axis]) * s.halfSegment;
    }
    lo = Vec2(f.center - extent);
    hi = Vec2(f.center + extent);
    zLo = f.center.z - extent.z;
    zHi = f.center.z + extent.z;
}

// Walks from a toward b with steps no longer than the distance to the surface grown by
// `radius`, so it never passes through; returns the fraction of the way at which it comes
// within `skin` of it.
float advanceToSurface(const ColliderShape& s, float radius, Vec3 a, Vec3 b, float skin) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-9f) return 1.0f;
    float t = 0;
    for (int i = 0; i < 32; ++i) {
        const float dist = localDistance(s, a + d * t) - radius;
        if (dist <= skin) return t;
        t += (dist - 0.5f * skin) / len;
        if (t >= 1.0f) return 1.0f;
    }
    return t;  // grazing: stop at the last point known to be outside
}

}  // namespace

void FluidSimulation::setParameters(const FluidParameters& p) {
    params_ = p;
    params_.iterations = std::max(0, p.iterations);
    const float spacing = 2.0f * p.particleRadius;
    kernelRadius_ = std::max(p.smoothing, 1.0f) * spacing;
    const SmoothingRadius k(kernelRadius_);
    // A particle of a square lattice at the rest spacing defines rest density and stiffness.
    const int reach = static_cast<int>(std::ceil(kernelRadius_ / spacing));
    float sum = 0, grad2 = 0;
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x) {
            const float r = spacing * std::sqrt(float(x * x + y * y));
            sum += poly6(r * r, k);
            const float g = spikySlope(r, k);
            if (r > 0) grad2 += g * g;
        }
    restKernelSum_ = sum;
    restStiffness_ = grad2 / (sum * sum);
    const float q = 0.2f * kernelRadius_;
    closeKernel_ = poly6(q * q, k);
}

void FluidSimulation::setCapacity(int capacity) {
    capacity = std::max(0, capacity);
    for (int i = capacity; i < this->capacity(); ++i)
        if (isActive(i)) remove(i);
    position_.resize(capacity, Vec2(0));
    previous_.resize(capacity, Vec2(0));
    clearance_.resize(capacity, 0.0f);
    clearFrom_.resize(capacity, Vec2(0));
    velocity_.resize(capacity, Vec2(0));
    listIndex_.resize(capacity, -1);
    active_.reserve(capacity);
    // Room past the particles for the sinks of the pair sweeps and the overhang of the pair
    // search, which reads points in blocks of four.
    const size_t n = static_cast<size_t>(capacity) + 4;
    for (auto* v : {&predicted_, &moved_, &start_, &pos_, &vel_, &prevPos_, &prevVel_})
        sizeAtLeast(*v, n);
    sizeAtLeast(id_, n);
    sizeAtLeast(prevId_, n);
    sizeAtLeast(lambda_, n);
    // The sweeps' scratch only grows, so what it holds stays zero.
    if (delta_.size() < n) delta_.resize(n, Vec2(0.0f));
    if (sums_.size() < n) sums_.resize(n, SlotSums{});
}

void FluidSimulation::spawn(int i, Vec2 position, Vec2 velocity) {
    position_[i] = previous_[i] = position;
    velocity_[i] = velocity;
    if (listIndex_[i] < 0) {
        listIndex_[i] = static_cast<int>(active_.size());
        active_.push_back(i);
    }
}

void FluidSimulation::remove(int i) {
    const int at = listIndex_[i];
    if (at < 0) return;
    const int moved = active_.back();
    active_[at] = moved;
    listIndex_[moved] = at;
    active_.pop_back();
    listIndex_[i] = -1;
}

float FluidSimulation::particleMass() const {
    const float spacing = 2.0f * params_.particleRadius;
    return params_.restDensity * spacing * spacing * spacing;
}

void FluidSimulation::step(float dt, int substeps, std::span<FluidColliderState> colliders,
                           FluidContacts& contacts) {
    contacts.clear();
    stats_ = FluidStepStats{};
    if (!(dt > 0) || active_.empty()) return;
    const double start = timing_ ? secondsNow() : 0.0;
    std::copy(position_.begin(), position_.end(), previous_.begin());
    removeLeavers(colliders);
    if (active_.empty()) return;
    substeps = std::max(1, substeps);
    const float h = dt / static_cast<float>(substeps);
    for (int k = 0; k < substeps; ++k) {
        const Substep s{h, float(k) / float(substeps), float(k + 1) / float(substeps), k == 0,
                        k == substeps - 1};
        predict(s);
        sortIntoGrid(s);
        solveDensity();
        if (timing_) {
            const double t0 = secondsNow();
            collide(s, colliders, contacts);
            stats_.collideSeconds += secondsNow() - t0;
        } else {
            collide(s, colliders, contacts);
        }
        updateVelocities(h);
        applyViscosity();
        finish(s);
    }
    stats_.cellSize = grid_.cellSize();
    if (timing_) stats_.seconds = secondsNow() - start;
}

// --- the phases -----------------------------------------------------------------------------

void FluidSimulation::removeLeavers(std::span<const FluidColliderState> colliders) {
    // The level's bounds are the colliders that meet the plane, where they were and are.
    Vec2 lo(0.0f), hi(0.0f);
    bool any = false;
    for (const FluidColliderState& c : colliders) {
        if (!c.active) continue;
        for (const ColliderShape* shape : {&c.from, &c.to}) {
            Vec2 l, h;
            float zLo, zHi;
            planeBounds(*shape, ShapeFrame::of(*shape), l, h, zLo, zHi);
            if (zLo > params_.contactOffset || zHi < -params_.contactOffset) continue;
            lo = any ? glm::min(lo, l) : l;
            hi = any ? glm::max(hi, h) : h;
            any = true;
        }
    }
    if (!any) return;
    const float bottom = lo.y - params_.fallMargin;
    const Vec2 farLo(lo.x - params_.outsideMargin, bottom);
    const Vec2 farHi = hi + Vec2(params_.outsideMargin);
    // Backwards, so the particle that a removal moves into place has been looked at already.
    // A position that is not a number is out too.
    for (int k = activeCount() - 1; k >= 0; --k) {
        const Vec2 p = position_[active_[k]];
        if (!(p.x >= farLo.x && p.y >= farLo.y && p.x <= farHi.x && p.y <= farHi.y)) {
            remove(active_[k]);
            ++stats_.left;
        }
    }
}

void FluidSimulation::predict(const Substep& s) {
    const Vec2 g = params_.gravity * s.h;
    const float vmax = params_.maxSpeed, h = s.h;
    if (s.first) {
        auto body = [&](int b, int e) {
            for (int k = b; k < e; ++k) {
                const int i = active_[k];
                const Vec2 v = clampLength(velocity_[i] + g, vmax);
                moved_[k] = v;
                predicted_[k] = position_[i] + v * h;
            }
        };
        forRange(runner_, activeCount(), body);
    } else {
        auto body = [&](int b, int e) {
            for (int k = b; k < e; ++k) {
                const Vec2 v = clampLength(prevVel_[k] + g, vmax);
                moved_[k] = v;
                predicted_[k] = prevPos_[k] + v * h;
            }
        };
        forRange(runner_, activeCount(), body);
    }
}

void FluidSimulation::sortIntoGrid(const Substep& s) {
    const int n = activeCount();
    if (spread(n))
        grid_.build(std::span<const Vec2>(predicted_.data(), n), kernelRadius_, *runner_);
    else
        grid_.build(std::span<const Vec2>(predicted_.data(), n), kernelRadius_);
    const int* order = grid_.order().data();
    auto gather = [&](int b, int e) {
        for (int t = b; t < e; ++t) {
            const int k = order[t];
            pos_[t] = predicted_[k];
            vel_[t] = moved_[k];
        }
        if (s.first) {
            for (int t = b; t < e; ++t) {
                const int i = active_[order[t]];
                id_[t] = i;
                start_[t] = position_[i];
            }
        } else {
            for (int t = b; t < e; ++t) {
                const int k = order[t];
                id_[t] = prevId_[k];
                start_[t] = prevPos_[k];
            }
        }
    };
    forRange(runner_, n, gather);
    placeSinks(n);
    // On worker threads the search is shared out, and cuts the pairs into shares for the sweeps.
    sharedPairs_ = spread(n);
    if (sharedPairs_)
        grid_.findPairs(std::span<const Vec2>(pos_.data(), n), kernelRadius_, *runner_);
    else
        grid_.findPairs(std::span<const Vec2>(pos_.data(), n), kernelRadius_);
}

void FluidSimulation::placeSinks(int n) {
    // Far enough that every kernel is 0, near enough that squares stay finite.
    for (int k = 0; k < 2; ++k) {
        pos_[n + k] = Vec2(k == 0 ? 1e15f : -1e15f);
        vel_[n + k] = Vec2(0.0f);
        lambda_[n + k] = 0;
    }
}

PairLists FluidSimulation::pairLists() const {
    return {grid_.firsts(), grid_.seconds(), grid_.pairCount(), activeCount()};
}

void FluidSimulation::solveDensity() {
    const size_t pairs = static_cast<size_t>(grid_.pairCount() + NeighbourGrid::kPairSlack);
    sizeAtLeast(pairGradX_, pairs);
    sizeAtLeast(pairGradY_, pairs);
    sizeAtLeast(pairClose_, pairs);
    // Positions stay put between the two sweeps of an iteration, so the first keeps what the
    // second needs of each pair (the kernel gradient and the artificial pressure).
    const DensitySweeps sweeps{.kernel = SmoothingRadius(kernelRadius_),
                               .invRest = 1.0f / restKernelSum_,
                               .softness = params_.relaxation * restStiffness_,
                               .closeScale = params_.artificialPressure / restStiffness_,
                               .closeNorm = restKernelSum_ / closeKernel_,
                               .pairs = pairLists(),
                               .pos = pos_.data(),
                               .lambda = lambda_.data(),
                               .sums = sums_.data(),
                               .delta = delta_.data(),
                               .gradX = pairGradX_.data(),
                               .gradY = pairGradY_.data(),
                               .close = pairClose_.data()};
    if (!sharedPairs_) {
        for (int it = 0; it < params_.iterations; ++it) {
            sweeps.multipliers();
            sweeps.corrections();
        }
        return;
    }
    // Shared out by slots: each share scatters what its slots take, then runs the slots' pass
    // over its own slots (nothing else adds to them, and the other shares' scatters read none
    // of what the pass writes: the multipliers are read by the next sweep, the positions by the
    // next iteration), so each sweep is one loop.
    const int n = activeCount();
    const RangeChunks chunks = RangeChunks::of(n);
    auto multipliers = [&](int b, int) {
        if (const PairShare* share = grid_.shareAt(chunks.chunkOf(b))) {
            sweeps.scatterMultipliers(*share);
            sweeps.multipliersOfSlots(share->slotBegin, share->slotEnd);
        }
    };
    auto corrections = [&](int b, int) {
        if (const PairShare* share = grid_.shareAt(chunks.chunkOf(b))) {
            sweeps.scatterCorrections(*share);
            sweeps.moveByDeltas(share->slotBegin, share->slotEnd);
        }
    };
    for (int it = 0; it < params_.iterations; ++it) {
        forRange(runner_, n, multipliers);
        forRange(runner_, n, corrections);
    }
}

// One collider over one substep, as the particles meet it: its shape, its frames at the
// substep's two ends, and what the particles have given it so far.
struct FluidSimulation::ColliderPass {
    const Substep& s;
    const ColliderShape& shape;
    const ColliderShape& from;
    int index;
    bool still;   // it stands still this step: one frame for the whole substep
    bool blocks;  // false for a trigger
    ShapeFrame f0, f1;
    int depth;
    // The particles' constants: their radius, how far off one is left alone (contacts are
    // reported after the last substep only; before it, anything not touching a shape and not
    // about to cross it is), and a particle's mass.
    float radius, clearOf, mass;
    Vec3 pushed{0.0f};
    float turned = 0;

    // The distance of `p` (local) from the shape, from the particle's surface: one resting on
    // the shape is at 0 with its centre a radius off.
    float distance(Vec3 p) const { return localDistance(shape, p) - radius; }
};

void FluidSimulation::collide(const Substep& s, std::span<FluidColliderState> colliders,
                              FluidContacts& contacts) {
    // A particle keeps its radius from every shape (see ColliderPass::distance).
    const float radius = params_.particleRadius;
    const float reach = params_.maxSpeed * s.h + grid_.cellSize() + params_.contactOffset + radius;
    const float zReach = params_.contactOffset + radius;
    const float clearOf = s.last ? params_.contactOffset : 1e-6f;
    const int n = activeCount();
    // The first substep of a step measures how far each particle is from every collider that
    // stands still this step (a lower bound, clearance_, from where it ends the substep); later
    // substeps pass over a still collider for a particle that cannot have come near it since.
    // A particle in no run of a collider's box was, where the grid sorted it, more than `reach`
    // from the shape.
    // A box holds at most every particle in at most as many runs: sized once for the water
    // (so a warm step allocates nothing, wherever the water moves), not box by box.
    if (spread(n)) {
        sizeAtLeast(meetings_, static_cast<size_t>(n));
        for (auto* v : {&runFirst_, &runLast_, &runAt_})
            sizeAtLeast(*v, static_cast<size_t>(n));
    }
    if (s.first) {
        auto clear = [&](int b, int e) {
            for (int p = b; p < e; ++p) {
                const Vec2 sorted = start_[p] + vel_[p] * s.h;
                clearance_[id_[p]] = reach - radius - glm::length(pos_[p] - sorted);
            }
        };
        forRange(runner_, n, clear);
    }
    for (size_t c = 0; c < colliders.size(); ++c) {
        FluidColliderState& col = colliders[c];
        if (!col.active) continue;
        const bool still = col.from.center == col.to.center && col.from.rotation == col.to.rotation;
        const ShapeFrame f1 =
            still ? ShapeFrame::of(col.to) : ShapeFrame::between(col.from, col.to, s.t1);
        const ShapeFrame f0 = still ? f1 : ShapeFrame::between(col.from, col.to, s.t0);
        ColliderPass pass{s,  col.to, col.from,      int(c), still,   col.blocks,
                          f0, f1,     depthAxis(f1), radius, clearOf, particleMass()};
        Vec2 lo, hi;
        if (!sweptBounds(pass, reach, zReach, lo, hi)) continue;
        // The runs of the box, and how many particles they hold.
        int inBox = 0;
        size_t runs = 0;
        grid_.forEachRunInBox(lo, hi, [&](int first, int last) {
            for (auto* v : {&runFirst_, &runLast_, &runAt_})
                sizeAtLeast(*v, runs + 1);
            runFirst_[runs] = first;
            runLast_[runs] = last;
            runAt_[runs] = inBox;
            ++runs;
            inBox += last - first;
        });
        stats_.colliderTests += inBox;
        if (spread(inBox)) {
            collideShared(pass, static_cast<int>(runs), inBox, contacts);
        } else {
            for (size_t r = 0; r < runs; ++r)
                for (int p = runFirst_[r]; p < runLast_[r]; ++p) {
                    Meeting met;
                    met.pushed = met.touches = false;
                    collideParticle(pass, p, met);
                    addUp(pass, met, contacts);
                }
        }
        col.impulse += pass.pushed;
        col.angularImpulse += pass.turned;
    }
    if (s.first) {
        auto from = [&](int b, int e) {
            for (int p = b; p < e; ++p)
                clearFrom_[id_[p]] = pos_[p];
        };
        forRange(runner_, n, from);
    }
}

void FluidSimulation::collideShared(ColliderPass& c, int runs, int inBox, FluidContacts& contacts) {
    // Each particle meets the collider on whichever thread (it moves only itself); what it gave
    // the collider and its contact are added up afterwards here, in the order of the particles,
    // as the particle-by-particle pass adds them.
    sizeAtLeast(meetings_, static_cast<size_t>(inBox));  // a guard: collide() sized it
    auto meet = [&](int b, int e) {
        // The run that holds the chunk's first particle, then on from run to run.
        int r = static_cast<int>(std::upper_bound(runAt_.begin(), runAt_.begin() + runs, b) -
                                 runAt_.begin()) -
                1;
        for (int k = b; k < e; ++k) {
            while (r + 1 < runs && runAt_[static_cast<size_t>(r) + 1] <= k)
                ++r;
            Meeting& met = meetings_[static_cast<size_t>(k)];
            met.pushed = met.touches = false;
            collideParticle(
                c, runFirst_[static_cast<size_t>(r)] + (k - runAt_[static_cast<size_t>(r)]), met);
        }
    };
    forRange(runner_, inBox, meet);
    for (int k = 0; k < inBox; ++k)
        addUp(c, meetings_[static_cast<size_t>(k)], contacts);
}

void FluidSimulation::addUp(ColliderPass& c, const Meeting& met, FluidContacts& contacts) const {
    if (met.pushed) {
        c.pushed += Vec3(met.push, 0.0f);
        c.turned += met.turn;
    }
    if (met.touches) contacts.push_back({met.particle, c.index, met.distance, met.normal});
}

bool FluidSimulation::sweptBounds(const ColliderPass& c, float reach, float zReach, Vec2& lo,
                                  Vec2& hi) const {
    Vec2 lo0, hi0, lo1, hi1;
    float zLo0, zHi0, zLo1, zHi1;
    planeBounds(c.from, c.f0, lo0, hi0, zLo0, zHi0);
    planeBounds(c.shape, c.f1, lo1, hi1, zLo1, zHi1);
    // Out of the water's plane by more than a particle's reach all substep: nothing to meet.
    if (std::min(zLo0, zLo1) > zReach || std::max(zHi0, zHi1) < -zReach) return false;
    lo = glm::min(lo0, lo1) - Vec2(reach);
    hi = glm::max(hi0, hi1) + Vec2(reach);
    return true;
}

void FluidSimulation::collideParticle(const ColliderPass& c, int p, Meeting& met) {
    const Substep& s = c.s;
    if (c.still && !s.first) {
        // Distances change no faster than the point moves; clear by the margins of the test
        // below, it would be passed over there.
        const float slack = clearance_[id_[p]] - glm::length(pos_[p] - clearFrom_[id_[p]]);
        if (slack >= c.clearOf + kClearSlack &&
            slack >= 2.0f * glm::length(pos_[p] - start_[p]) + kClearSlack)
            return;
    }
    const Vec3 b = c.f1.local(pos_[p]);
    const float db = c.distance(b);
    if (c.still && s.first) clearance_[id_[p]] = std::min(clearance_[id_[p]], db);
    if (!c.blocks) {
        // Water passes through a trigger and is in it by its centre, as a body is in one by
        // its own.
        const float centre = db + c.radius;
        if (s.last && centre < params_.contactOffset) {
            met.touches = true;
            met.particle = id_[p];
            met.distance = centre;
            met.normal = Vec2(c.f1.toWorld * localNormal(c.shape, b, c.depth));
        }
        return;
    }
    const Vec3 a = c.f0.local(start_[p]);
    // Clear of the shape by clearOf and by twice the way it moved against it: it cannot have
    // crossed it or come to its tangent plane, so nothing below would change it (distances
    // change no faster than the point moves).
    const Vec3 path = b - a;
    if (db >= c.clearOf && db * db >= 4.0f * glm::dot(path, path)) return;
    const Vec3 end = keptOut(c, a, b, db);
    float de = end == b ? db : c.distance(end);
    Vec3 out = end;
    if (de < 0) {
        out -= localNormal(c.shape, out, c.depth) * de;
        de = 0;
    }
    // The world normal at where the particle ends, wanted for a push or a contact.
    const bool pushedOut = out != b;
    const bool touches = s.last && de < params_.contactOffset;
    const Vec2 endNormal =
        pushedOut || touches ? Vec2(c.f1.toWorld * localNormal(c.shape, out, c.depth)) : Vec2(0.0f);
    if (pushedOut) pushOut(c, p, out, endNormal, met);
    if (touches) {
        met.touches = true;
        met.particle = id_[p];
        met.distance = de;
        met.normal = endNormal;
    }
}

Vec3 FluidSimulation::keptOut(const ColliderPass& c, Vec3 a, Vec3 b, float db) const {
    const float da = c.distance(a);
    if (da > c.radius) {
        // Clearly outside at the start: it can only have crossed the shape if its path is at
        // least as long as the two distances together.
        if (db < 0 || glm::length(b - a) >= da + db) {
            const float t = advanceToSurface(c.shape, c.radius, a, b, 1e-4f);
            if (t < 1.0f) {
                const Vec3 hit = a + (b - a) * t;
                const Vec3 n = localNormal(c.shape, hit, c.depth);
                // Keep the motion along the surface, drop the part into it.
                return b + n * std::max(0.0f, -glm::dot(b - hit, n));
            }
        }
        return b;
    }
    // On the surface (or in it) at the start: it may slide along the tangent plane there but
    // not cross it, however thin the shape. The shapes are convex, so beyond that plane is
    // outside.
    const Vec3 n = localNormal(c.shape, a, c.depth);
    const float plane = da + glm::dot(b - a, n);
    return plane < 0 ? b - n * plane : b;
}

void FluidSimulation::pushOut(const ColliderPass& c, int p, Vec3 end, Vec2 n, Meeting& met) {
    const Substep& s = c.s;
    const Vec2 moved = c.f1.world(end);
    // The push the body gets is the momentum the particle loses against it: its speed into the
    // surface relative to the surface's own motion there. The correction of its position can be
    // much larger (a body moved over a particle) without being a blow.
    const Vec2 particleVelocity = (pos_[p] - start_[p]) * (1.0f / s.h);
    const Vec2 surfaceVelocity = (moved - c.f0.world(end)) * (1.0f / s.h);
    const float approach = glm::dot(particleVelocity - surfaceVelocity, n);
    if (s.first) clearance_[id_[p]] -= glm::length(moved - pos_[p]);
    pos_[p] = moved;
    if (approach < 0) {
        const Vec2 j = n * (approach * c.mass);
        const Vec2 arm = moved - Vec2(c.f1.center);
        met.pushed = true;
        met.push = j;
        met.turn = arm.x * j.y - arm.y * j.x;
    }
}

void FluidSimulation::updateVelocities(float h) {
    const float inv = 1.0f / h;
    const float vmax = params_.maxSpeed;
    auto body = [&](int b, int e) {
        for (int s = b; s < e; ++s)
            vel_[s] = clampLength((pos_[s] - start_[s]) * inv, vmax);
    };
    forRange(runner_, activeCount(), body);
}

void FluidSimulation::applyViscosity() {
    const ViscositySweep sweep{SmoothingRadius(kernelRadius_),
                               params_.viscosity / restKernelSum_,
                               pairLists(),
                               pos_.data(),
                               vel_.data(),
                               delta_.data()};
    if (!sharedPairs_) {
        sweep.apply();
        return;
    }
    const RangeChunks chunks = RangeChunks::of(activeCount());
    auto scatter = [&](int b, int) {
        if (const PairShare* share = grid_.shareAt(chunks.chunkOf(b))) sweep.scatterChanges(*share);
    };
    auto changes = [&](int b, int e) { sweep.changeVelocities(b, e); };
    forRange(runner_, activeCount(), scatter);
    forRange(runner_, activeCount(), changes);
}

void FluidSimulation::finish(const Substep& s) {
    if (!s.last) {
        // The next substep starts from this one's arrays, in this one's order.
        std::swap(pos_, prevPos_);
        std::swap(vel_, prevVel_);
        std::swap(id_, prevId_);
        return;
    }
    auto body = [&](int b, int e) {
        for (int t = b; t < e; ++t) {
            position_[id_[t]] = pos_[t];
            velocity_[id_[t]] = vel_[t];
        }
    };
    forRange(runner_, activeCount(), body);
}

// --- measuring ------------------------------------------------------------------------------

void FluidSimulation::measureDensity(std::vector<float>& ratio) {
    ratio.assign(position_.size(), 0.0f);
    const int n = activeCount();
    if (n == 0) return;
    for (int k = 0; k < n; ++k)
        predicted_[k] = position_[active_[k]];
    grid_.build(std::span<const Vec2>(predicted_.data(), n), kernelRadius_);
    const std::span<const int> order = grid_.order();
    for (int s = 0; s < n; ++s)
        pos_[s] = predicted_[order[s]];
    placeSinks(n);
    grid_.findPairs(std::span<const Vec2>(pos_.data(), n), kernelRadius_);
    const SmoothingRadius k(kernelRadius_);
    // The kernel sums, gathered in lambda_ (free outside the step).
    for (int s = 0; s < n; ++s)
        lambda_[s] = poly6(0.0f, k);
    const int* first = grid_.firsts();
    const int* second = grid_.seconds();
    for (int m = 0; m < grid_.pairCount(); ++m) {
        const Vec2 d = pos_[first[m]] - pos_[second[m]];
        const float w = poly6(d.x * d.x + d.y * d.y, k);
        lambda_[first[m]] += w;
        lambda_[second[m]] += w;
    }
    for (int s = 0; s < n; ++s)
        ratio[active_[order[s]]] = lambda_[s] / restKernelSum_;
}

size_t FluidSimulation::bytesHeld() const {
    const size_t vec2 = sizeof(Vec2);
    size_t bytes = (position_.capacity() + previous_.capacity() + clearFrom_.capacity() +
                    velocity_.capacity() + predicted_.capacity() + moved_.capacity() +
                    start_.capacity() + pos_.capacity() + vel_.capacity() + prevPos_.capacity() +
                    prevVel_.capacity() + delta_.capacity()) *
                   vec2;
    bytes += (listIndex_.capacity() + active_.capacity() + id_.capacity() + prevId_.capacity()) *
             sizeof(int);
    bytes += (lambda_.capacity() + clearance_.capacity() + pairGradX_.capacity() +
              pairGradY_.capacity() + pairClose_.capacity()) *
             sizeof(float);
    bytes += sums_.capacity() * sizeof(SlotSums) + meetings_.capacity() * sizeof(Meeting);
    bytes += (runFirst_.capacity() + runLast_.capacity() + runAt_.capacity()) * sizeof(int);
    return bytes + grid_.bytesHeld();
}

}  // namespace rv::fluid
