#pragma once
// What the player has done across runs beyond the count of completed levels: the best score of
// each level, kept in the store beside "LevelCount" under "Best <scene name>" ("Best Level3").
// A save without them loads as a player who has completed nothing yet.
#include <string>

namespace rv {
class World;
}

namespace LevelProgress {

/// The levels of the build list: every scene after the loading scene and before "UI".
int FirstLevel();
int LastLevel(rv::World& world);
/// The level's number as the player counts them (build index 1 is "Level 1").
int Number(int buildIndex);

/// The best score the level at `buildIndex` has been completed with (0 when never completed).
int Best(rv::World& world, int buildIndex);
/// Keeps `score` for the level at `buildIndex` if it beats the best so far; returns the best.
int Record(rv::World& world, int buildIndex, int score);
/// Level 1 is always open; every later one once the one before it has been completed.
bool IsOpen(rv::World& world, int buildIndex);

}  // namespace LevelProgress
