#pragma once
// The spine of level progression: which scene comes next, the persisted level counter, the
// once-per-level reports and the debug keys.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

class LevelAnalytics;

class LevelLoader : public rv::Component {
  public:
    /// The store key of the number of completed levels.
    static constexpr const char* kLevelCountKey = "LevelCount";

    /// The loader created most recently (empty before the first, or once it is destroyed).
    static LevelLoader* Instance() { return _instance.get(); }

    /// The analytics component beside this loader, looked up on its first frame in a level.
    rv::Ref<LevelAnalytics> levelAnalytics;
    /// This level's start, completion and failure have been reported (once per loaded level).
    bool startOnce = false;
    bool completeOnce = false;
    bool failedOnce = false;
    /// Working copy of the persisted counter, passed with every report; it never rises past the
    /// largest int.
    int levelCounter = 0;

    /// Reports the completion once, raises the counter, then loads the next level (after the
    /// last one, level 1).
    void LoadNextLevel();
    /// Reloads the active scene, reporting a completion (true) or a failure (false) once.
    void ReloadLevel(bool levelComplete);
    /// Loads the scene one build index lower, if there is one; no report.
    void LoadPreviousLevel();
    /// Loads build index `level`; an index outside the build list is a warning and loads nothing.
    void LoadSpecificLevel(int level);

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    rv::Routine Level(int level);
    void LevelCounterIncrement();

    static rv::Ref<LevelLoader> _instance;
    static const bool _resetOnNewRun;
};
