#pragma once
// The social-network back end: a report becomes an app event, once the SDK has confirmed its
// initialisation; reports before that are dropped.
#include <string>

#include "analytics/analytics_manager.h"

namespace Analytics {

class SocialEventHandler : public Tavo::Core::Analytics::IAnalyticEventHandler<
                               Tavo::Core::Analytics::AnalyticsManager::LevelData> {
  public:
    using LevelData = Tavo::Core::Analytics::AnalyticsManager::LevelData;
    using LevelProgressionEvent = Tavo::Core::Analytics::LevelProgressionEvent;

    /// Starts the social-network SDK, or activates the app if it is already initialised.
    SocialEventHandler();
    void Initialize() override;
    /// Sends the app event of `event` with value levelData.levelNumber; throws
    /// std::out_of_range for an event outside LevelProgressionEvent.
    void LogLevelEvent(LevelProgressionEvent event, LevelData levelData) override;

    /// Starts the SDK's initialisation again when no attempt has succeeded and none is under way
    /// (a later level trying again after a failure); does nothing otherwise.
    static void RetryInit();

  private:
    static void Init();
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
    static std::string GetEventString(LevelProgressionEvent event);

    // Shared by every instance, for the run.
    static bool _initialized;
    // An initialisation started here has not reported back yet.
    static bool _initializing;
    static const bool _resetOnNewRun;
};

}  // namespace Analytics
