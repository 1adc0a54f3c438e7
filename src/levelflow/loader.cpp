/*
 * Runs scene loads as routines that wait a frame, start the load and then poll it until it is
 * done. The operation started last stays in a shared static, which is where the progress is read
 * from.
 */
#include "levelflow/loader.h"

#include <algorithm>

#include "platform/scene/class_state.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

std::function<void()> Loader::onLoaderCallback;
std::shared_ptr<rv::LoadOperation> Loader::loadingOperation;
// Statics outlive a world, so without this a new run would begin with the previous run's callback
// and operation.
const bool Loader::_resetOnNewRun = rv::ClassState::onNewRun([] {
    onLoaderCallback = nullptr;
    loadingOperation.reset();
});

void Loader::Load(int sceneIndex) {
    rv::SceneObject& o = rv::World::current().createObject("Loading Game Object");
    LoadingRunner& runner = o.addComponent<LoadingRunner>();
    runner.startRoutine(LoadSceneAsync(sceneIndex));
}

rv::Routine Loader::LoadSceneAsync(int sceneIndex) {
    co_await rv::nextFrame();
    auto operation = rv::World::current().scenes().loadAsync(sceneIndex, rv::LoadMode::Single);
    loadingOperation = operation;
    while (!operation->isDone)
        co_await rv::nextFrame();
}

// The name is taken by value because the routine reads it a frame later, when a caller's temporary
// would be gone.
rv::Routine Loader::LoadAdditiveSceneAsync(std::string sceneName, rv::LoadMode mode) {
    co_await rv::nextFrame();
    auto operation = rv::World::current().scenes().loadAsync(sceneName, mode);
    loadingOperation = operation;
    while (!operation->isDone)
        co_await rv::nextFrame();
}

float Loader::GetLoadingProgress() {
    // Before the first load there is nothing to wait for, which counts as complete.
    if (!loadingOperation) return 1.0f;
    // The scene manager's progress rests at 0.9 while a read scene waits to be switched in.
    return std::clamp(loadingOperation->progress / 0.9f, 0.0f, 1.0f);
}

void Loader::LoadCallback() {
    if (!onLoaderCallback) return;
    onLoaderCallback();
    onLoaderCallback = nullptr;
}
