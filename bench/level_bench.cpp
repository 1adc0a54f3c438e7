// What a shipped level costs over a long run: its recorded solution replayed headless for 20,000
// frames of 1/60 s (the level ends, the ground slides away, the water left over falls off).
// Reports per level:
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
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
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

void BM_LevelLongRun(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string name = "Level" + std::to_string(level);
    state.SetLabel(name);
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    for (auto _ : state) {
        rv::Options options;
        options.headless = true;
        options.assetDir = RIVULET_SOURCE_ASSETS;
        options.start = level;  // the loading scene comes first in the build list
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("rivulet-level-bench-" + name);
        std::filesystem::remove_all(data);
        options.dataDir = data.string();
        std::string error;
        const std::optional<rv::InputScript> script = rv::InputScript::load(
            std::string(RIVULET_LEVEL_SOLUTIONS) + "/" + name + ".txt", error);
        rv::Session session;
        if (!script || !session.start(options, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        rv::World& world = session.world();
        std::vector<double> ms;
        ms.reserve(kFrames);
        long pourEnd = -1;
        float cellMax = 0;
        long tests = 0;
        int left = 0;
        for (long f = 1; f <= kFrames; ++f) {
            script->apply(f, world.input());
            const auto t0 = std::chrono::steady_clock::now();
            session.step(1.0f / 60.0f);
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
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_LevelLongRun)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
