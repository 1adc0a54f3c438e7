// How fast a level plays headless: seconds of game time per second of wall time, for each
// shipped level with its recorded solution and with no input, on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/input_script.h"
#include "solver/level_run.h"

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
    return true;
}();

}  // namespace
