// What the water costs: a dam break in a closed tank (a block of water in the left third falls
// and runs across) at three sizes, on 1, 2 and 4 threads (BM_FluidDamBreak/particles/threads), a
// 0.02 s physics step of 4 substeps and the solver's default settings. Reports per size:
//   ms_per_step     median milliseconds of one physics step, over 300 steps after 60 of warm-up
//   bytes_per_p     bytes of memory per particle held by the solver, its emitter and its table
//   rest_error_pct  mean compression at rest, per cent of rest density (the same water spread
//                   flat in the same tank and left to settle)
//   rest_rms, rest_max  root-mean-square and largest particle speed (m/s) of that water at rest,
//                   over the same samples
//   lost            particles outside the tank at the end of the dam break (must be 0)
// (the rest figures on one thread only: they do not depend on the threads).
// BM_FluidPageDamBreak: the same dam break on the simulation alone, as the browser's page runs
// it (on one thread and on one a core). BM_WorkerDispatch: what one loop through the worker
// pool costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/fluid/dam_break.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "platform/workers/worker_pool.h"

namespace {

constexpr float kRadius = 0.05f;
constexpr float kSpacing = 2 * kRadius;
constexpr float kStep = 0.02f;
constexpr int kSubsteps = 4;

// A tank three blocks wide with the water's particles, stepped by hand.
struct Tank {
    explicit Tank(int particles, rv::RangeRunner* workers = nullptr) : world(config(workers)) {
        rv::Log::setEcho(false);
        blockCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(particles))));
        blockRows = (particles + blockCols - 1) / blockCols;
        width = 3.0f * blockCols * kSpacing;
        height = 1.25f * blockRows * kSpacing;
        wall({width / 2, -0.25f}, {width + 1, 0.5f});
        wall({width / 2, height + 0.25f}, {width + 1, 0.5f});
        wall({-0.25f, height / 2}, {0.5f, height + 1});
        wall({width + 0.25f, height / 2}, {0.5f, height + 1});
        rv::SceneObject& eo = world.createObject("Emitter");
        eo.transform().setParent(&solverObject.transform());
        emitter = &eo.addComponent<rv::FluidEmitter>();
        emitter->blueprint = std::make_shared<rv::FluidBlueprint>();
        emitter->blueprint->particleCount = particles;
        emitter->blueprint->particleRadius = kRadius;
        emitter->speed = 0;
        count = particles;
    }
    static rv::WorldConfig config(rv::RangeRunner* workers) {
        rv::WorldConfig c;
        c.workers = workers;
        return c;
    }
    void wall(rv::Vec2 center, rv::Vec2 size) {
        rv::SceneObject& o = world.createObject("Wall");
        o.transform().setPosition(rv::Vec3(center, 0));
        o.addComponent<rv::BoxCollider>().size = rv::Vec3(size, 1);
        o.addComponent<rv::FluidCollider>();
    }
    /// Lays the water out `cols` particles wide from the tank's bottom-left corner.
    void fill(int cols) {
        for (int i = 0; i < count; ++i)
            emitter->spawnParticle({(static_cast<float>(i % cols) + 0.5f) * kSpacing,
                                    (static_cast<float>(i / cols) + 0.5f) * kSpacing});
    }
    void step() {
        solver.step(kStep, kSubsteps);
        world.time().fixedTime += kStep;  // a new physics step for the collider world
    }
    int lost() const {
        int n = 0;
        for (int i : solver.activeParticles()) {
            const rv::Vec2 p = solver.positions()[i];
            if (p.x < -kRadius || p.x > width + kRadius || p.y < -kRadius || p.y > height + kRadius)
                ++n;
        }
        return n + (count - solver.activeCount());
    }
    /// Root-mean-square and largest speed of the water (m/s).
    void speeds(double& rms, double& largest) const {
        double sum = 0;
        largest = 0;
        for (int i : solver.activeParticles()) {
            const double v = glm::length(solver.velocities()[i]);
            sum += v * v;
            largest = std::max(largest, v);
        }
        rms = std::sqrt(sum / std::max(1, solver.activeCount()));
    }
    double restError() {
        std::vector<float> ratio;
        solver.simulation().measureDensity(ratio);
        double sum = 0;
        for (int i : solver.activeParticles())
            sum += std::max(0.0f, ratio[i] - 1.0f);
        return sum / solver.activeCount();
    }

    rv::World world;
    rv::SceneObject& solverObject = world.createObject("Water");
    rv::FluidSolver& solver = solverObject.addComponent<rv::FluidSolver>();
    rv::FluidEmitter* emitter = nullptr;
    int count = 0;
    int blockCols = 0, blockRows = 0;
    float width = 0, height = 0;
};

void BM_FluidDamBreak(benchmark::State& state) {
    const int particles = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    rv::WorkerPool pool(threads);
    double median = 0, bytes = 0, restError = 0, restRms = 0, restMax = 0;
    int lost = 0;
    for (auto _ : state) {
        Tank dam(particles, &pool);
        dam.fill(dam.blockCols);
        for (int i = 0; i < 60; ++i)
            dam.step();
        std::vector<double> ms;
        for (int i = 0; i < 300; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            dam.step();
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
        median = ms[ms.size() / 2];
        lost = dam.lost();
        const size_t perParticle = sizeof(rv::FluidParticleActor) + sizeof(float) + 1 + sizeof(int);
        bytes = static_cast<double>(dam.solver.simulation().bytesHeld() + perParticle * particles) /
                particles;

        if (threads > 1) continue;
        // The same water spread flat over the floor, settled, then measured for a second.
        Tank still(particles);
        still.fill(3 * still.blockCols);
        for (int i = 0; i < 250; ++i)
            still.step();
        for (int i = 0; i < 50; ++i) {
            still.step();
            if (i % 5 == 4) {
                restError += still.restError() / 10;
                double rms = 0, largest = 0;
                still.speeds(rms, largest);
                restRms += rms / 10;
                restMax = std::max(restMax, largest);
            }
        }
    }
    state.counters["ms_per_step"] = median;
    state.counters["bytes_per_p"] = bytes;
    state.counters["lost"] = lost;
    state.counters["threads"] = pool.threads();
    if (threads > 1) return;
    state.counters["rest_error_pct"] = 100 * restError;
    state.counters["rest_rms"] = restRms;
    state.counters["rest_max"] = restMax;
}

// The page's dam break natively: threads 0 is one a core, as the page has.
void BM_FluidPageDamBreak(benchmark::State& state) {
    const int particles = static_cast<int>(state.range(0));
    rv::WorkerPool pool(rv::WorkerPool::resolveThreads(static_cast<int>(state.range(1))));
    double ms = 0;
    for (auto _ : state) {
        rv::fluid::DamBreak dam(particles, &pool);
        ms = dam.medianStepMs(60, 100);
    }
    state.counters["ms_per_step"] = ms;
    state.counters["threads"] = pool.threads();
}
BENCHMARK(BM_FluidPageDamBreak)
    ->ArgsProduct({{2000, 10000}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One loop of 4,096 indices with next to nothing to do per index, through a pool of `threads`:
// back to back (the workers still spinning from the loop before), and with the workers asleep
// (no spin, so each loop must wake them). ns_per_loop is the whole loop, serial_ns the same
// loop on the caller alone.
void BM_WorkerDispatch(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const bool asleep = state.range(1) != 0;
    rv::WorkerPool pool(threads);
    pool.setSerialBelow(0);
    if (asleep) pool.setSpin(std::chrono::microseconds(0));
    std::vector<float> values(4096, 1.0f);
    auto body = [&](int b, int e) {
        for (int i = b; i < e; ++i)
            values[static_cast<size_t>(i)] = values[static_cast<size_t>(i)] * 0.999f + 0.001f;
    };
    constexpr int kLoops = 20000;
    double ns = 0, serial = 0;
    for (auto _ : state) {
        auto time = [&](rv::RangeRunner* runner) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kLoops; ++i) {
                rv::forRange(runner, static_cast<int>(values.size()), body);
                // Asleep: give the workers time to fall asleep before the next loop.
                if (asleep && runner) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            const auto t1 = std::chrono::steady_clock::now();
            return std::chrono::duration<double, std::nano>(t1 - t0).count() / kLoops;
        };
        serial = time(nullptr);
        if (asleep) {
            // Timed one loop at a time, the sleeps left out.
            double sum = 0;
            for (int i = 0; i < 2000; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                const auto t0 = std::chrono::steady_clock::now();
                rv::forRange(&pool, static_cast<int>(values.size()), body);
                sum +=
                    std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                        .count();
            }
            ns = sum / 2000;
        } else {
            ns = time(&pool);
        }
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["ns_per_loop"] = ns;
    state.counters["serial_ns"] = serial;
}
BENCHMARK(BM_WorkerDispatch)
    ->ArgsProduct({{2, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// A pool as wide as the goal glass (11 particles of radius 0.07 across), `rows` deep, settled
// for 5 s on `substeps` substeps a step (4 on desktop; 1 is the phone set-up). Reports the mean
// compression at rest (per cent), the rms and largest speed (m/s) over the next second, and the
// milliseconds of a step.
void BM_FluidGlassPool(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int substeps = static_cast<int>(state.range(1));
    constexpr float radius = 0.07f, spacing = 2 * radius;
    constexpr int cols = 11;
    double compression = 0, rms = 0, largest = 0, ms = 0;
    for (auto _ : state) {
        rv::Log::setEcho(false);
        rv::World world;
        rv::SceneObject& water = world.createObject("Water");
        rv::FluidSolver& solver = water.addComponent<rv::FluidSolver>();
        const float width = cols * spacing, height = 1.5f * rows * spacing;
        auto wall = [&](rv::Vec2 center, rv::Vec2 size) {
            rv::SceneObject& o = world.createObject("Wall");
            o.transform().setPosition(rv::Vec3(center, 0));
            o.addComponent<rv::BoxCollider>().size = rv::Vec3(size, 1);
            o.addComponent<rv::FluidCollider>();
        };
        wall({width / 2, -0.25f}, {width + 1, 0.5f});
        wall({-0.25f, height / 2}, {0.5f, height + 1});
        wall({width + 0.25f, height / 2}, {0.5f, height + 1});
        rv::SceneObject& eo = world.createObject("Emitter");
        eo.transform().setParent(&water.transform());
        auto& emitter = eo.addComponent<rv::FluidEmitter>();
        emitter.blueprint = std::make_shared<rv::FluidBlueprint>();
        emitter.blueprint->particleCount = cols * rows;
        emitter.blueprint->particleRadius = radius;
        emitter.speed = 0;
        for (int i = 0; i < cols * rows; ++i)
            emitter.spawnParticle({(static_cast<float>(i % cols) + 0.5f) * spacing,
                                   (static_cast<float>(i / cols) + 0.5f) * spacing});
        auto step = [&] {
            solver.step(kStep, substeps);
            world.time().fixedTime += kStep;
        };
        for (int i = 0; i < 250; ++i)
            step();
        std::vector<float> ratio;
        for (int i = 0; i < 50; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            step();
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count() /
                  50;
            if (i % 5 != 4) continue;
            solver.simulation().measureDensity(ratio);
            double sum = 0, v2 = 0;
            for (int p : solver.activeParticles()) {
                sum += std::max(0.0f, ratio[p] - 1.0f);
                const double v = glm::length(solver.velocities()[p]);
                v2 += v * v;
                largest = std::max(largest, v);
            }
            compression += sum / solver.activeCount() / 10;
            rms += std::sqrt(v2 / solver.activeCount()) / 10;
        }
    }
    state.counters["compression_pct"] = 100 * compression;
    state.counters["rest_rms"] = rms;
    state.counters["rest_max"] = largest;
    state.counters["ms_per_step"] = ms;
}
BENCHMARK(BM_FluidGlassPool)
    ->ArgsProduct({{5, 20, 26, 50}, {1, 2, 3, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FluidDamBreak)
    ->Args({2000, 1})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 4})
    ->Args({40000, 1})
    ->Args({40000, 2})
    ->Args({40000, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
