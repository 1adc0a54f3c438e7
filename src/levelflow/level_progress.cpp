#include "levelflow/level_progress.h"

#include <algorithm>

#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"

namespace LevelProgress {

namespace {
// Saves from before two teaching levels went in at 2 and 3 keep their best scores under the
// old names: "Best Level2" to "Best Level6" belong to today's Levels 4 to 8. Moved once; the
// key marks a save whose names are today's.
constexpr const char* namesKey = "Level Names";
constexpr int namesVersion = 2;

void moveOldNames(rv::KeyValueStore& store) {
    if (store.getInt(namesKey, 1) >= namesVersion) return;
    for (int old = 6; old >= 2; --old) {
        const std::string from = "Best Level" + std::to_string(old);
        if (!store.hasKey(from)) continue;
        store.setInt("Best Level" + std::to_string(old + 2), store.getInt(from, 0));
        store.deleteKey(from);
    }
    store.setInt(namesKey, namesVersion);
}

std::string bestKey(rv::World& world, int buildIndex) {
    moveOldNames(world.store());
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
