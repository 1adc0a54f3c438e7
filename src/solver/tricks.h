#pragma once
// Careless gestures that no level should reward: scribbles, bursts of taps, sweeps, every point
// dragged to one height... Each is played on a level with no regard for its puzzle.
#include <string>
#include <vector>

#include "solver/level_run.h"

namespace solver {

struct Trick {
    std::string name;
    std::string what;  // one line for the docs and the report
    Player player;
};

/// The whole set; `quick` keeps one of each kind (for the tests).
std::vector<Trick> trickSet(bool quick);

struct TrickOutcome {
    std::string level;
    Setup setup = Setup::Desktop;
    std::string trick;
    bool ran = false;
    int score = 0;
    bool ended = false;
};

/// The highest score a trick may end a level with.
constexpr int kTrickScoreLimit = 1;

/// Plays every trick on every level in both set-ups, `jobs` side by side. With `outDir`, the
/// pointer events of each trick that scores above the limit go to
/// outDir/tricks/LEVEL-SETUP-TRICK.txt, to be replayed and looked at.
std::vector<TrickOutcome> playTricks(const std::vector<std::string>& levels,
                                     const std::string& assetDir, bool quick, int jobs,
                                     bool progress, const std::string& outDir = "");

}  // namespace solver
