#pragma once
// The game-analytics back end: a report becomes a progression event with the level's name.
#include "analytics/analytics_manager.h"
#include "platform/sdk/stats_sdk.h"

namespace Analytics {

class StatsEventHandler : public Tavo::Core::Analytics::IAnalyticEventHandler<
                              Tavo::Core::Analytics::AnalyticsManager::LevelData> {
  public:
    using LevelData = Tavo::Core::Analytics::AnalyticsManager::LevelData;
    using LevelProgressionEvent = Tavo::Core::Analytics::LevelProgressionEvent;

    /// Initialises the game-analytics SDK of the current world.
    StatsEventHandler();
    void Initialize() override;
    /// Sends a progression event named levelData.levelName; throws std::out_of_range for an
    /// event outside LevelProgressionEvent.
    void LogLevelEvent(LevelProgressionEvent event, LevelData levelData) override;

  private:
    static rv::ProgressionStatus GetProgressionEvent(LevelProgressionEvent event);

    bool _initialized = false;
};

}  // namespace Analytics
