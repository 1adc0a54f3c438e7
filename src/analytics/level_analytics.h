#pragma once
// Sits beside the level loader: registers the two analytics back ends and turns the level
// counter into reports.
#include "analytics/analytics_manager.h"
#include "platform/scene/component.h"

class LevelAnalytics : public rv::Component {
  public:
    /// Reports the start of the level numbered `i` ("Level_" and i).
    void StartLevel(int i);
    /// Reports its completion.
    void CompleteLevel(int i);
    /// Reports its failure.
    void FailedLevel(int i);

  protected:
    /// Registers the back ends, once per run, before the loader's first-frame start report; in
    /// later levels, starts the social network again if it failed to start before.
    void onCreate() override;

  private:
    static Tavo::Core::Analytics::AnalyticsManager::LevelData MakeData(int i);
    static void RegisterBackEnds();

    // One pair of back ends per run: each report reaches each service once.
    static bool _registered;
    static const bool _resetOnNewRun;
};
