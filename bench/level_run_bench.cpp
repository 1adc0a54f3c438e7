// How fast a level plays headless: seconds of game time per second of wall time, for each
// shipped level with its recorded solution and with no input, on one core; and how long the
// solver takes for 1,000 candidates of one level on every core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/app/input_script.h"
#include "solver/level_run.h"
#include "solver/pool.h"

namespace {

void playLevel(benchmark::State& state, const std::string& level, bool withSolution) {
    std::optional<rv::InputScript> script;
    if (withSolution) {
        std::string error;
        script = rv::InputScript::load(
            std::string(RIVULET_BENCH_FIXTURES) + "/levels/" + level + ".txt", error);
        if (!script) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    solver::RunSetup run;
    run.level = level;
    run.seconds = 45.0f;
    double gameSeconds = 0;
    int score = 0;
    for (auto _ : state) {
        const solver::RunResult r = solver::runLevel(run, script ? &*script : nullptr);
        if (!r.started) {
            state.SkipWithError(r.problems.c_str());
            return;
        }
        gameSeconds += static_cast<double>(r.frames) * solver::kFrameTime;
        score = r.score;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["score"] = score;
}

// 1,000 candidates of Level1 (the heaviest level) on the desktop set-up, with every core.
void solveThousand(benchmark::State& state) {
    const std::string command = std::string("'") + RIVULET_SOLVE_BINARY +
                                "' --level Level1 --setup desktop --count 1000 --quiet > /dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status != 0) {
            state.SkipWithError("rivulet-solve failed");
            return;
        }
    }
    state.counters["cores"] = solver::defaultJobs();
}

const bool registered = [] {
    for (const std::string& level : solver::shippedLevels("")) {
        benchmark::RegisterBenchmark(("BM_LevelRun/" + level + "/solution").c_str(),
                                     [level](benchmark::State& s) { playLevel(s, level, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_LevelRun/" + level + "/no_input").c_str(),
                                     [level](benchmark::State& s) { playLevel(s, level, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_Solver/Level1/1000_candidates", solveThousand)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    return true;
}();

}  // namespace
