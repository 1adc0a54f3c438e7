#include "levelflow/level_progress.h"

#include <algorithm>

#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"

namespace LevelProgress {

namespace {
std::string bestKey(rv::World& world, int buildIndex) {
    const rv::SceneSource* source = world.scenes().source();
    return "Best " + (source ? source->name(buildIndex) : std::to_string(buildIndex));
}
}  // namespace

int FirstLevel() {
    return 1;
}

int LastLevel(rv::World& world) {
    // The last build index is the user-interface scene, never a level.
    return world.scenes().buildCount() - 2;
}

int Number(int buildIndex) {
    return buildIndex;
}

int Best(rv::World& world, int buildIndex) {
    if (buildIndex < FirstLevel() || buildIndex > LastLevel(world)) return 0;
    return std::clamp(world.store().getInt(bestKey(world, buildIndex), 0), 0, 4);
}

int Record(rv::World& world, int buildIndex, int score) {
    const int best = Best(world, buildIndex);
    if (buildIndex < FirstLevel() || buildIndex > LastLevel(world) || score <= best) return best;
    world.store().setInt(bestKey(world, buildIndex), score);
    return score;
}

bool IsOpen(rv::World& world, int buildIndex) {
    if (buildIndex < FirstLevel() || buildIndex > LastLevel(world)) return false;
    return buildIndex == FirstLevel() || Best(world, buildIndex - 1) > 0;
}

}  // namespace LevelProgress
