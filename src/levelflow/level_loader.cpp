#include "levelflow/level_loader.h"

#include <limits>
#include <string>

#include "analytics/level_analytics.h"
#include "levelflow/loader.h"
#include "levelflow/ui_manager.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/class_state.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"

rv::Ref<LevelLoader> LevelLoader::_instance;
const bool LevelLoader::_resetOnNewRun = rv::ClassState::onNewRun([] { _instance.reset(); });

void LevelLoader::onCreate() {
    _instance.reset(this);
    levelCounter = world().store().getInt(kLevelCountKey, 0);
    rv::SceneManager& scenes = world().scenes();
    // A loader in a scene added beside others (the level is already there) loads nothing.
    if (scenes.loadedCount() > 1) return;
    if (scenes.activeBuildIndex() == 0) return;
    startRoutine(Loader::LoadAdditiveSceneAsync("UI", rv::LoadMode::Additive));
}

void LevelLoader::onFirstFrame() {
    if (levelAnalytics || startOnce) return;
    if (world().scenes().activeBuildIndex() == 0) return;
    levelAnalytics.reset(getComponent<LevelAnalytics>());
    if (!levelAnalytics) {
        rv::Log::warning(displayName() +
                         " has no LevelAnalytics beside it; its level's reports "
                         "go nowhere");
        return;
    }
    levelAnalytics->StartLevel(levelCounter);
    startOnce = true;
}

void LevelLoader::onFrame() {
    const rv::Input& input = world().input();
    if (input.keyDown(rv::Key::Left))
        LoadPreviousLevel();
    else if (input.keyDown(rv::Key::Right))
        LoadNextLevel();
    else if (input.keyDown(rv::Key::R))
        ReloadLevel(false);
}

void LevelLoader::LoadNextLevel() {
    if (!completeOnce && levelAnalytics) {
        levelAnalytics->CompleteLevel(levelCounter);
        completeOnce = true;
        LevelCounterIncrement();
    }
    const int i = world().scenes().activeBuildIndex();
    const int n = world().scenes().buildCount();
    // After the last level the map says every level is finished, rather than level 1 starting
    // again without a word (it does where there is no map to show).
    if (i + 1 >= n - 1 && i >= 1)
        if (UIManager* ui = UIManager::Instance(); ui && ui->ShowLevelMap(true)) return;
    // The last build index is the user-interface scene, never a level to step to.
    const int target = i + 1 < n - 1 ? i + 1 : 1;
    startRoutine(Level(target));
}

void LevelLoader::ReloadLevel(bool levelComplete) {
    startRoutine(Level(world().scenes().activeBuildIndex()));
    if (levelComplete) {
        if (!completeOnce && levelAnalytics) {
            levelAnalytics->CompleteLevel(levelCounter);
            completeOnce = true;
            LevelCounterIncrement();
        }
    } else if (!failedOnce && levelAnalytics) {
        levelAnalytics->FailedLevel(levelCounter);
        failedOnce = true;
    }
}

void LevelLoader::LoadPreviousLevel() {
    const int i = world().scenes().activeBuildIndex();
    if (i - 1 >= 0) startRoutine(Level(i - 1));
}

void LevelLoader::LoadSpecificLevel(int level) {
    const int n = world().scenes().buildCount();
    if (level < 0 || level >= n) {
        rv::Log::warning("LoadSpecificLevel(" + std::to_string(level) +
                         "): no such build index (the build list holds 0 to " +
                         std::to_string(n - 1) + "); nothing is loaded");
        return;
    }
    startRoutine(Level(level));
}

rv::Routine LevelLoader::Level(int level) {
    // Never within the frame of the request.
    co_await rv::waitSeconds(0);
    Loader::Load(level);
}

void LevelLoader::LevelCounterIncrement() {
    // At the largest value the count stays there rather than wrapping to a negative number.
    if (levelCounter < std::numeric_limits<int>::max()) ++levelCounter;
    world().store().setInt(kLevelCountKey, levelCounter);
    rv::Log::info("LevelCounter: " + std::to_string(levelCounter));
}
