/*
 * Builds a closed tank of four box walls with a block of particles in one corner, then steps the
 * simulation and times it. The constructor sizes the tank from the particle count. Both the timing
 * and the plain stepping go through step(), so they run the same work, and lost() checks
 * afterwards that the water stayed in.
 */
#include "platform/fluid/dam_break.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rv::fluid {

namespace {
constexpr float kRadius = 0.05f;
constexpr float kSpacing = 2 * kRadius;
constexpr float kStep = 0.02f;
constexpr int kSubsteps = 4;
}  // namespace

DamBreak::DamBreak(int particles, RangeRunner* runner) : particles_(std::max(1, particles)) {
    // A near-square grid: 1000 particles give 32 columns and, rounding up, 32 rows, so the tank is
    // 9.6 wide and 4 high.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(particles_))));
    const int rows = (particles_ + cols - 1) / cols;
    width_ = 3.0f * static_cast<float>(cols) * kSpacing;
    height_ = 1.25f * static_cast<float>(rows) * kSpacing;
    auto wall = [&](Vec2 center, Vec2 size) {
        FluidColliderState s;
        s.from.kind = ShapeKind::Box;
        s.from.center = Vec3(center, 0);
        s.from.halfExtents = Vec3(size * 0.5f, 0.5f);
        s.to = s.from;
        walls_.push_back(s);
    };
    // Each wall is 0.5 thick with its centre 0.25 outside, so the inner faces lie exactly at 0,
    // width_ and height_; the extra 1 of length closes the corners.
    wall({width_ / 2, -0.25f}, {width_ + 1, 0.5f});
    wall({width_ / 2, height_ + 0.25f}, {width_ + 1, 0.5f});
    wall({-0.25f, height_ / 2}, {0.5f, height_ + 1});
    wall({width_ + 0.25f, height_ / 2}, {0.5f, height_ + 1});
    FluidParameters p;
    p.particleRadius = kRadius;
    sim_.setParameters(p);
    sim_.setRunner(runner);
    sim_.setCapacity(particles_);
    for (int i = 0; i < particles_; ++i)
        sim_.spawn(i,
                   {(static_cast<float>(i % cols) + 0.5f) * kSpacing,
                    (static_cast<float>(i / cols) + 0.5f) * kSpacing},
                   Vec2(0.0f));
}

void DamBreak::step() {
    sim_.step(kStep, kSubsteps, walls_, contacts_);
}

double DamBreak::medianStepMs(int warmUp, int steps) {
    for (int i = 0; i < warmUp; ++i)
        step();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(std::max(1, steps)));
    for (int i = 0; i < std::max(1, steps); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    // Only the middle element needs its sorted place. An even count yields the upper of the two
    // middle times: the third smallest of four.
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

int DamBreak::lost() const {
    // Starts from the particles no longer active; those still active but outside are added below.
    int n = particles_ - sim_.activeCount();
    for (int i : sim_.activeSlots()) {
        const Vec2 q = sim_.positions()[i];
        if (q.x < -kRadius || q.x > width_ + kRadius || q.y < -kRadius || q.y > height_ + kRadius)
            ++n;
    }
    return n;
}

}  // namespace rv::fluid
