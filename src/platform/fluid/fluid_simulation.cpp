#include "platform/fluid/fluid_simulation.h"

#include <algorithm>
#include <cmath>

#include "platform/fluid/kernels.h"
#include "platform/fluid/shape_distance.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv::fluid {

namespace {

template <class T>
void sizeAtLeast(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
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

// Walks from a toward b with steps no longer than the distance to the surface, so it never
// passes through; returns the fraction of the way at which it comes within `skin` of it.
float advanceToSurface(const ColliderShape& s, Vec3 a, Vec3 b, float skin) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-9f) return 1.0f;
    float t = 0;
    for (int i = 0; i < 32; ++i) {
        const float dist = localDistance(s, a + d * t);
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
    velocity_.resize(capacity, Vec2(0));
    listIndex_.resize(capacity, -1);
    active_.reserve(capacity);
    // One more than the particles: the far-away point that pads the neighbour lists.
    const size_t n = static_cast<size_t>(capacity) + 1;
    for (auto* v : {&predicted_, &moved_, &start_, &pos_, &vel_, &velNext_, &delta_})
        sizeAtLeast(*v, n);
    sizeAtLeast(id_, n);
    sizeAtLeast(lambda_, n);
}

void FluidSimulation::spawn(int i, Vec2 position, Vec2 velocity) {
    position_[i] = position;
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
    if (!(dt > 0) || active_.empty()) return;
    substeps = std::max(1, substeps);
    const float h = dt / static_cast<float>(substeps);
    for (int k = 0; k < substeps; ++k) {
        const Substep s{h, float(k) / float(substeps), float(k + 1) / float(substeps),
                        k == substeps - 1};
        predict(h);
        findNeighbours();
        solveDensity();
        collide(s, colliders, contacts);
        updateVelocities(h);
        applyViscosity();
        writeBack();
    }
}

// --- the phases -----------------------------------------------------------------------------

void FluidSimulation::predict(float h) {
    const Vec2 g = params_.gravity * h;
    const float vmax = params_.maxSpeed;
    auto body = [&](int b, int e) {
        for (int k = b; k < e; ++k) {
            const int i = active_[k];
            const Vec2 v = clampLength(velocity_[i] + g, vmax);
            moved_[k] = v;
            predicted_[k] = position_[i] + v * h;
        }
    };
    forRange(runner_, activeCount(), body);
}

void FluidSimulation::findNeighbours() {
    const int n = activeCount();
    grid_.build(std::span<const Vec2>(predicted_.data(), n), kernelRadius_);
    const std::span<const int> order = grid_.order();
    auto gather = [&](int b, int e) {
        for (int s = b; s < e; ++s) {
            const int k = order[s];
            const int i = active_[k];
            id_[s] = i;
            pos_[s] = predicted_[k];
            vel_[s] = moved_[k];
            start_[s] = position_[i];
        }
    };
    forRange(runner_, n, gather);
    placePadding(n);
    grid_.findNeighbours(std::span<const Vec2>(pos_.data(), n), kernelRadius_, kBlock);
}

void FluidSimulation::placePadding(int n) {
    // Far enough that every kernel is 0, near enough that squares stay finite.
    pos_[n] = Vec2(1e15f);
    vel_[n] = Vec2(0.0f);
    lambda_[n] = 0;
}

void FluidSimulation::solveDensity() {
    const int n = activeCount();
    sizeAtLeast(pairSlope_, static_cast<size_t>(grid_.pairCount()));
    sizeAtLeast(pairClose_, static_cast<size_t>(grid_.pairCount()));
    // Positions stay put between the two passes of an iteration, so the first keeps what the
    // second needs of each pair (the gradient's factor and the artificial pressure). The loops
    // copy what they read into locals: stores through float pointers would otherwise make the
    // compiler reload every captured float for every pair.
    DensityPass pass{SmoothingRadius(kernelRadius_),
                     1.0f / restKernelSum_,
                     params_.relaxation * restStiffness_,
                     params_.artificialPressure / restStiffness_,
                     restKernelSum_ / closeKernel_,
                     pos_.data(),
                     lambda_.data(),
                     delta_.data(),
                     pairSlope_.data(),
                     pairClose_.data(),
                     &grid_};
    auto lambdas = [&pass](int b, int e) { pass.lambdas(b, e); };
    auto corrections = [&pass](int b, int e) { pass.corrections(b, e); };
    auto apply = [&pass](int b, int e) {
        for (int s = b; s < e; ++s)
            pass.pos[s] += pass.delta[s];
    };
    for (int it = 0; it < params_.iterations; ++it) {
        forRange(runner_, n, lambdas);
        forRange(runner_, n, corrections);
        forRange(runner_, n, apply);
    }
}

void FluidSimulation::DensityPass::lambdas(int b, int e) const {
    const SmoothingRadius k = kernel;
    const float invR0 = invRest, soft = softness, closeK = closeScale, closeN = closeNorm;
    const float self = poly6(0.0f, k) * invR0;
    const Vec2* p = pos;
    for (int s = b; s < e; ++s) {
        const Vec2 ps = p[s];
        float density = self, gx = 0, gy = 0, grad2 = 0;
        float* sl = slope + grid->firstPair(s);
        float* cl = close + grid->firstPair(s);
        const std::span<const int> nb = grid->neighbours(s);
        const int count = static_cast<int>(nb.size());
        int n = 0;
#if defined(__SSE2__)
        // Four neighbours at a time: the same sums as the loop below, in the four lanes.
        const __m128 h2 = _mm_set1_ps(k.h2), h = _mm_set1_ps(k.h), zero = _mm_setzero_ps();
        const __m128 wScale = _mm_set1_ps(k.poly6Factor * invR0);
        const __m128 gScale = _mm_set1_ps(k.spikyGradFactor * invR0);
        const __m128 tiny = _mm_set1_ps(1e-12f), half = _mm_set1_ps(0.5f),
                     three = _mm_set1_ps(3.0f);
        const __m128 cN = _mm_set1_ps(closeN), cK = _mm_set1_ps(-closeK);
        const __m128 sx = _mm_set1_ps(ps.x), sy = _mm_set1_ps(ps.y);
        __m128 vDensity = zero, vGx = zero, vGy = zero, vGrad2 = zero;
        for (; n + 4 <= count; n += 4) {
            const Vec2 q0 = p[nb[n]], q1 = p[nb[n + 1]], q2 = p[nb[n + 2]], q3 = p[nb[n + 3]];
            const __m128 dx = _mm_sub_ps(sx, _mm_set_ps(q3.x, q2.x, q1.x, q0.x));
            const __m128 dy = _mm_sub_ps(sy, _mm_set_ps(q3.y, q2.y, q1.y, q0.y));
            const __m128 r2 = _mm_max_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), tiny);
            __m128 invR = _mm_rsqrt_ps(r2);
            invR = _mm_mul_ps(_mm_mul_ps(half, invR),
                              _mm_sub_ps(three, _mm_mul_ps(_mm_mul_ps(r2, invR), invR)));
            const __m128 a = _mm_max_ps(_mm_sub_ps(h2, r2), zero);
            const __m128 w = _mm_mul_ps(wScale, _mm_mul_ps(_mm_mul_ps(a, a), a));
            const __m128 d = _mm_max_ps(_mm_sub_ps(h, _mm_mul_ps(r2, invR)), zero);
            const __m128 g = _mm_mul_ps(_mm_mul_ps(gScale, _mm_mul_ps(d, d)), invR);
            vDensity = _mm_add_ps(vDensity, w);
            vGx = _mm_add_ps(vGx, _mm_mul_ps(dx, g));
            vGy = _mm_add_ps(vGy, _mm_mul_ps(dy, g));
            vGrad2 = _mm_add_ps(vGrad2, _mm_mul_ps(_mm_mul_ps(g, g), r2));
            const __m128 c = _mm_mul_ps(w, cN);
            const __m128 c2 = _mm_mul_ps(c, c);
            _mm_storeu_ps(sl + n, g);
            _mm_storeu_ps(cl + n, _mm_mul_ps(cK, _mm_mul_ps(c2, c2)));
        }
        alignas(16) float lanes[4][4];
        _mm_store_ps(lanes[0], vDensity);
        _mm_store_ps(lanes[1], vGx);
        _mm_store_ps(lanes[2], vGy);
        _mm_store_ps(lanes[3], vGrad2);
        density += (lanes[0][0] + lanes[0][1]) + (lanes[0][2] + lanes[0][3]);
        gx += (lanes[1][0] + lanes[1][1]) + (lanes[1][2] + lanes[1][3]);
        gy += (lanes[2][0] + lanes[2][1]) + (lanes[2][2] + lanes[2][3]);
        grad2 += (lanes[3][0] + lanes[3][1]) + (lanes[3][2] + lanes[3][3]);
#endif
        for (; n < count; ++n) {
            const int j = nb[n];
            const float dx = ps.x - p[j].x, dy = ps.y - p[j].y;
            const float q = dx * dx + dy * dy;
            const float r2 = q > 1e-12f ? q : 1e-12f;
            const float invR = inverseSqrt(r2);
            const float w = poly6(r2, k) * invR0;
            const float g = spikySlope(r2 * invR, k) * invR0 * invR;
            density += w;
            gx += dx * g;
            gy += dy * g;
            grad2 += g * g * r2;
            const float c = w * closeN;
            sl[n] = g;
            cl[n] = -closeK * (c * c) * (c * c);
        }
        // Only compression pushes: an open surface is not pulled together.
        const float c = std::max(density - 1.0f, 0.0f);
        lambda[s] = -c / (grad2 + gx * gx + gy * gy + soft);
    }
}

void FluidSimulation::DensityPass::corrections(int b, int e) const {
    const Vec2* p = pos;
    const float* lam = lambda;
    for (int s = b; s < e; ++s) {
        const Vec2 ps = p[s];
        const float li = lam[s];
        const float* sl = slope + grid->firstPair(s);
        const float* cl = close + grid->firstPair(s);
        float dx = 0, dy = 0;
        for (int j : grid->neighbours(s)) {
            const float f = (li + lam[j] + *cl++) * *sl++;
            dx += (ps.x - p[j].x) * f;
            dy += (ps.y - p[j].y) * f;
        }
        delta[s] = Vec2(dx, dy);
    }
}

void FluidSimulation::collide(const Substep& s, std::span<FluidColliderState> colliders,
                              FluidContacts& contacts) {
    const float reach = params_.maxSpeed * s.h + grid_.cellSize() + params_.contactOffset;
    const float nearSurface = params_.particleRadius;
    const float mass = particleMass();
    for (size_t c = 0; c < colliders.size(); ++c) {
        FluidColliderState& col = colliders[c];
        if (!col.active) continue;
        const ColliderShape& shape = col.to;
        const ShapeFrame f0 = ShapeFrame::between(col.from, col.to, s.t0);
        const ShapeFrame f1 = ShapeFrame::between(col.from, col.to, s.t1);
        const int depth = depthAxis(f1);
        Vec2 lo0, hi0, lo1, hi1;
        float zLo0, zHi0, zLo1, zHi1;
        planeBounds(col.from, f0, lo0, hi0, zLo0, zHi0);
        planeBounds(shape, f1, lo1, hi1, zLo1, zHi1);
        if (std::min(zLo0, zLo1) > params_.contactOffset ||
            std::max(zHi0, zHi1) < -params_.contactOffset)
            continue;
        const Vec2 lo = glm::min(lo0, lo1) - Vec2(reach), hi = glm::max(hi0, hi1) + Vec2(reach);
        Vec3 pushed(0.0f);
        float turned = 0;
        grid_.forEachRunInBox(lo, hi, [&](int first, int last) {
            for (int p = first; p < last; ++p) {
                const Vec3 b = f1.local(pos_[p]);
                float db = localDistance(shape, b);
                if (!col.blocks) {
                    if (s.last && db < params_.contactOffset)
                        contacts.push_back(
                            {id_[p], int(c), db, Vec2(f1.toWorld * localNormal(shape, b, depth))});
                    continue;
                }
                const Vec3 a = f0.local(start_[p]);
                const float da = localDistance(shape, a);
                Vec3 end = b;
                if (da > nearSurface) {
                    // Clearly outside at the start: it can only have crossed the shape if its
                    // path is at least as long as the two distances together.
                    if (db < 0 || glm::length(b - a) >= da + db) {
                        const float t = advanceToSurface(shape, a, b, 1e-4f);
                        if (t < 1.0f) {
                            const Vec3 hit = a + (b - a) * t;
                            const Vec3 n = localNormal(shape, hit, depth);
                            // Keep the motion along the surface, drop the part into it.
                            end = b + n * std::max(0.0f, -glm::dot(b - hit, n));
                        }
                    }
                } else {
                    // On the surface (or in it) at the start: it may slide along the tangent
                    // plane there but not cross it, however thin the shape. The shapes are
                    // convex, so beyond that plane is outside.
                    const Vec3 n = localNormal(shape, a, depth);
                    const float plane = da + glm::dot(b - a, n);
                    if (plane < 0) end = b - n * plane;
                }
                float de = end == b ? db : localDistance(shape, end);
                if (de < 0) {
                    end -= localNormal(shape, end, depth) * de;
                    de = 0;
                }
                if (end != b) {
                    const Vec2 moved = f1.world(end);
                    const Vec2 delta = moved - pos_[p];
                    pos_[p] = moved;
                    const Vec2 j = -delta * (mass / s.h);
                    pushed += Vec3(j, 0.0f);
                    const Vec2 arm = moved - Vec2(f1.center);
                    turned += arm.x * j.y - arm.y * j.x;
                }
                if (s.last && de < params_.contactOffset)
                    contacts.push_back(
                        {id_[p], int(c), de, Vec2(f1.toWorld * localNormal(shape, end, depth))});
            }
        });
        col.impulse += pushed;
        col.angularImpulse += turned;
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
    const SmoothingRadius k(kernelRadius_);
    const float scale = params_.viscosity / restKernelSum_;
    auto body = [&](int b, int e) {
        for (int s = b; s < e; ++s) {
            const Vec2 p = pos_[s], v = vel_[s];
            Vec2 dv(0.0f);
            for (int j : grid_.neighbours(s)) {
                const Vec2 d = p - pos_[j];
                dv += (vel_[j] - v) * poly6(d.x * d.x + d.y * d.y, k);
            }
            velNext_[s] = v + dv * scale;
        }
    };
    forRange(runner_, activeCount(), body);
}

void FluidSimulation::writeBack() {
    auto body = [&](int b, int e) {
        for (int s = b; s < e; ++s) {
            position_[id_[s]] = pos_[s];
            velocity_[id_[s]] = velNext_[s];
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
    for (int s = 0; s < n; ++s)
        pos_[s] = predicted_[grid_.order()[s]];
    placePadding(n);
    grid_.findNeighbours(std::span<const Vec2>(pos_.data(), n), kernelRadius_, kBlock);
    const SmoothingRadius k(kernelRadius_);
    for (int s = 0; s < n; ++s) {
        float sum = poly6(0.0f, k);
        for (int j : grid_.neighbours(s)) {
            const Vec2 d = pos_[s] - pos_[j];
            sum += poly6(d.x * d.x + d.y * d.y, k);
        }
        ratio[active_[grid_.order()[s]]] = sum / restKernelSum_;
    }
}

size_t FluidSimulation::bytesHeld() const {
    const size_t vec2 = sizeof(Vec2);
    size_t bytes = (position_.capacity() + velocity_.capacity() + predicted_.capacity() +
                    moved_.capacity() + start_.capacity() + pos_.capacity() + vel_.capacity() +
                    velNext_.capacity() + delta_.capacity()) *
                   vec2;
    bytes += (listIndex_.capacity() + active_.capacity() + id_.capacity()) * sizeof(int);
    bytes += (lambda_.capacity() + pairSlope_.capacity() + pairClose_.capacity()) * sizeof(float);
    return bytes + grid_.bytesHeld();
}

}  // namespace rv::fluid
