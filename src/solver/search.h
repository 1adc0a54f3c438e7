#pragma once
// The search for a level's best solution: random action sets of one and two actions (which also
// grade how hard the level is), then small changes to the best ones found, every candidate an
// independent run in a child process of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solver/actions.h"
#include "solver/level_run.h"
#include "solver/pool.h"

namespace solver {

/// The longest attempt the search plays: the score must be final by then, so that the level-
/// complete screen opens well within the 45 seconds the level tests play.
constexpr float kAttemptSeconds = 30.0f;

struct Candidate {
    ActionSet actions;
    bool ran = false;  // false: its run failed
    int score = 0;
    long endFrame = -1;
    int presses = 0;     // actions that were played (a press off the screen is left out)
    std::string events;  // the pointer events it played, in the input-file format
};

/// Runs candidates side by side (`jobs` at a time), each in its own child process.
void evaluate(const std::string& level, Setup setup, const std::string& assetDir,
              std::vector<Candidate>& candidates, int jobs,
              const std::function<void(int, int)>& progress = {});
/// The better of two candidates: the higher score, then fewer actions, then the earlier end.
bool better(const Candidate& a, const Candidate& b);

/// How often random action sets reach a score of 3 and of 4.
struct Difficulty {
    int sets[2] = {0, 0};    // random sets of one and of two actions played
    int reach3[2] = {0, 0};  // of them, how many scored 3 or more
    int reach4[2] = {0, 0};  // and 4
    std::string text() const;
};

struct SolveConfig {
    std::string level;
    Setup setup = Setup::Desktop;
    std::string assetDir;
    uint64_t seed = 1;
    int count = 1000;  // candidates in all
    int jobs = 1;
    bool progress = true;  // a progress line on stderr
};

struct SolveReport {
    bool ok = false;
    std::string problem;
    LevelShape shape;
    Candidate best;
    Difficulty difficulty;
    int candidates = 0;
    double seconds = 0;
    /// The best solution's input file replayed as the level tests play it: its score and whether
    /// the level-complete screen opened.
    int replayScore = -1;
    bool replayScreen = false;
    std::string file;  // the input file of the best solution
};

SolveReport solve(const SolveConfig& config);

}  // namespace solver
