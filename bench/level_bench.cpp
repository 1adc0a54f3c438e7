// What the shipped levels cost. First a long run: a level's recorded solution replayed headless
// for 20,000 frames of 1/60 s (the level ends, the ground slides away, the water left over falls
// off). Reports per level:
//   first_ms    mean milliseconds of a frame over the first thousand frames
//   poured_ms   the same over the thousand frames after the emitters stopped pouring
//   last_ms     the same over the last thousand frames
//   last_p99_ms 99th percentile of the last thousand frames
//   cell_max    the neighbour grid's largest cell over the run (world units)
//   tests_last  particle-collider tests of the last physics step (all substeps)
//   left        particles taken out for having left the level
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/scene/reflection.h"

namespace {

constexpr long kFrames = 20000;
constexpr long kWindow = 1000;

double mean(const std::vector<double>& ms, size_t from, size_t count) {
    if (from + count > ms.size()) return 0;
    return std::accumulate(ms.begin() + long(from), ms.begin() + long(from + count), 0.0) /
           double(count);
}

bool stillPouring(rv::FluidSolver& solver) {
    for (const rv::FluidEmitter* e : solver.emitters())
        if (e->emitting && e->speed > 0 && e->activeCount() < e->capacity()) return true;
    return false;
}

// One play of the level at build index `level` (the loading scene comes first in the build
// list) headless, with a fresh save that goes again afterwards, and its recorded solution.
struct LevelPlay {
    int level;
    std::filesystem::path data;
    std::optional<rv::InputScript> script;
    rv::Session session;

    explicit LevelPlay(int level_)
        : level(level_),
          data(std::filesystem::temp_directory_path() /
               ("rivulet-level-bench-Level" + std::to_string(level))) {}
    ~LevelPlay() { std::filesystem::remove_all(data); }

    /// Starts the level and its solution; false, with the benchmark skipped saying what went
    /// wrong, when either cannot.
    bool start(benchmark::State& state) {
        if (std::string error = startLevel(); !error.empty()) {
            state.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }

  private:
    std::string startLevel() {
        rv::Options options;
        options.headless = true;
        options.assetDir = RIVULET_SOURCE_ASSETS;
        options.start = level;
        std::filesystem::remove_all(data);
        options.dataDir = data.string();
        std::string error;
        script = rv::InputScript::load(
            std::string(RIVULET_LEVEL_SOLUTIONS) + "/Level" + std::to_string(level) + ".txt",
            error);
        if (!script) return error;
        if (!session.start(options, error)) return error;
        return "";
    }
};

// Labels the benchmark with the level of its argument and readies the game; the level's number.
int benchLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    state.SetLabel("Level" + std::to_string(level));
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    return level;
}

void BM_LevelLongRun(benchmark::State& state) {
    const int level = benchLevel(state);
    for (auto _ : state) {
        LevelPlay play(level);
        if (!play.start(state)) return;
        rv::World& world = play.session.world();
        std::vector<double> ms;
        ms.reserve(kFrames);
        long pourEnd = -1;
        float cellMax = 0;
        long tests = 0;
        int left = 0;
        for (long f = 1; f <= kFrames; ++f) {
            play.script->apply(f, world.input());
            const auto t0 = std::chrono::steady_clock::now();
            play.session.step(1.0f / 60.0f);
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (rv::FluidSolver* solver = world.findFirst<rv::FluidSolver>()) {
                const rv::fluid::FluidStepStats& stats = solver->simulation().lastStepStats();
                cellMax = std::max(cellMax, stats.cellSize);
                tests = stats.colliderTests;
                left += stats.left;
                if (pourEnd < 0 && f > 60 && !stillPouring(*solver)) pourEnd = f;
            }
        }
        std::vector<double> last(ms.end() - kWindow, ms.end());
        std::sort(last.begin(), last.end());
        state.counters["first_ms"] = mean(ms, 0, kWindow);
        state.counters["poured_ms"] = pourEnd < 0 ? 0 : mean(ms, size_t(pourEnd), kWindow);
        state.counters["last_ms"] = mean(ms, ms.size() - kWindow, kWindow);
        state.counters["last_p99_ms"] = last[last.size() * 99 / 100];
        state.counters["cell_max"] = cellMax;
        state.counters["tests_last"] = double(tests);
        state.counters["left"] = left;
    }
}
BENCHMARK(BM_LevelLongRun)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kSecond);

// Each shipped level's own set-up: its colliders, its water, its step and substeps, as its
// recorded solution plays it (45 s at most). Reports:
//   ms_per_step    mean milliseconds of the solver's step while the water is at 90 % of its peak
//                  count or more
//   collide_pct    the share of those steps spent in collisions
//   peak           the most particles at once
//   colliders      colliders in the collider world at the peak
//   substeps       the updater's substeps
void BM_LevelSetUp(benchmark::State& state) {
    const int level = benchLevel(state);
    for (auto _ : state) {
        LevelPlay play(level);
        if (!play.start(state)) return;
        rv::World& world = play.session.world();
        struct Sample {
            int particles;
            double seconds, collide;
        };
        std::vector<Sample> samples;
        int peak = 0, colliders = 0, substeps = 0;
        for (long f = 1; f <= 45 * 60; ++f) {
            play.script->apply(f, world.input());
            const double fixedBefore = world.time().fixedTime;
            rv::FluidSolver* solver = world.findFirst<rv::FluidSolver>();
            if (solver) solver->simulation().setTiming(true);
            play.session.step(1.0f / 60.0f);
            if (!solver || world.time().fixedTime == fixedBefore) continue;
            const rv::fluid::FluidStepStats& stats = solver->simulation().lastStepStats();
            const int n = solver->activeCount();
            samples.push_back({n, stats.seconds, stats.collideSeconds});
            if (n > peak) {
                peak = n;
                colliders = 0;
                for (const rv::fluid::FluidColliderState& c :
                     rv::FluidColliderWorld::of(world).states())
                    colliders += c.active;
                if (const rv::FluidUpdater* u = world.findFirst<rv::FluidUpdater>())
                    substeps = u->substeps;
            }
        }
        double seconds = 0, collide = 0;
        int counted = 0;
        for (const Sample& s : samples)
            if (s.particles >= 0.9 * peak && s.particles > 0) {
                seconds += s.seconds;
                collide += s.collide;
                ++counted;
            }
        state.counters["ms_per_step"] = counted ? 1e3 * seconds / counted : 0;
        state.counters["collide_pct"] = seconds > 0 ? 100 * collide / seconds : 0;
        state.counters["peak"] = peak;
        state.counters["colliders"] = colliders;
        state.counters["substeps"] = substeps;
    }
}
BENCHMARK(BM_LevelSetUp)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
