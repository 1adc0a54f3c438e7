#pragma once
// Fans each level report out to every registered back end, in registration order.
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytic_event_handler.h"
#include "analytics/level_progression_event.h"
#include "core/manager/singleton_manager.h"
#include "platform/base/lifetime.h"

namespace Tavo::Core::Analytics {

class AnalyticsManager : public Manager::SingletonManager<AnalyticsManager> {
  public:
    /// The payload of a report.
    struct LevelData {
        /// "Level_" and the level counter, for the game-analytics service.
        std::string levelName;
        /// The value that the social-network service sums (0 in every report of the game).
        float levelNumber = 0;
    };
    using Handler = IAnalyticEventHandler<LevelData>;

    /// Forwards a start report to every registered back end; none registered: it goes nowhere.
    static void LevelStart(LevelData levelData);
    /// The same for a completion.
    static void LevelComplete(LevelData levelData);
    /// The same for a failure.
    static void LevelFail(LevelData levelData);

    /// Registers a back end (duplicates included), creating the kept manager object on first use.
    static void AddEventHandler(std::shared_ptr<Handler> eventHandler);

    /// The registered back ends of this run, in registration order.
    static const std::vector<std::shared_ptr<Handler>>& EventHandlers() {
        return AnalyticsEventHandlers;
    }

  protected:
    void SetSelf(AnalyticsManager* self) override { _instance.reset(self); }
    AnalyticsManager* GetSelf() override { return _instance.get(); }
    void Init() override {}

  private:
    static void Dispatch(LevelProgressionEvent event, const LevelData& levelData);
    void AddHandler(std::shared_ptr<Handler> eventHandler);
    static AnalyticsManager& Instance();
    static AnalyticsManager& CreateNewInstance();

    static std::vector<std::shared_ptr<Handler>> AnalyticsEventHandlers;
    static rv::Ref<AnalyticsManager> _instance;
    static const bool _resetOnNewRun;
};

}  // namespace Tavo::Core::Analytics
