/*
 * Runs one routine from the first frame, which sits out the delay and then hands over to the
 * LevelLoader.
 */
#include "levelflow/loading_screen.h"

#include "levelflow/level_loader.h"
#include "platform/base/log.h"

void LoadingScreen::onFirstFrame() {
    startRoutine(LoadFirstLevel());
}

rv::Routine LoadingScreen::LoadFirstLevel() {
    co_await rv::waitSeconds(levelLoadDelay);
    // Looked up only after the wait, so a loader created in the meantime is found.
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) {
        rv::Log::warning(displayName() + ": no LevelLoader to start level 1 with");
        co_return;
    }
    loader->LoadSpecificLevel(1);
}
