#pragma once
// Scene loads of the level flow: single-mode loads by build index, which replace every loaded
// scene and so run on an object of their own, and additive loads by name.
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_manager.h"

class Loader {
  public:
    /// Carries the routine of a single-mode load; the load it runs replaces its scene.
    class LoadingRunner : public rv::Component {};

    /// A callback that LoadCallback() runs once.
    static std::function<void()> onLoaderCallback;

    /// Starts a single-mode load of build index `sceneIndex` from a new "Loading Game Object".
    static void Load(int sceneIndex);
    /// A routine that loads the scene named `sceneName` with `mode`; run it on a component of
    /// the caller's own.
    static rv::Routine LoadAdditiveSceneAsync(std::string sceneName, rv::LoadMode mode);
    /// The most recent load's progress rescaled to 0..1 (1 before any load and once it is done).
    static float GetLoadingProgress();
    /// Runs onLoaderCallback once if it is set, then clears it.
    static void LoadCallback();

  private:
    static rv::Routine LoadSceneAsync(int sceneIndex);

    // The most recent load started here; never cleared within a run.
    static std::shared_ptr<rv::LoadOperation> loadingOperation;
    static const bool _resetOnNewRun;
};
