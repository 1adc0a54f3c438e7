#include "analytics/level_analytics.h"

#include <memory>
#include <string>

#include "analytics/social_event_handler.h"
#include "analytics/stats_event_handler.h"
#include "platform/scene/class_state.h"

using Tavo::Core::Analytics::AnalyticsManager;

bool LevelAnalytics::_registered = false;
const bool LevelAnalytics::_resetOnNewRun = rv::ClassState::onNewRun([] { _registered = false; });

void LevelAnalytics::onCreate() {
    if (_registered) {
        // The back ends stay registered once, but a social network that failed to start is
        // tried again with every level, or no app event of the run would ever reach it.
        Analytics::SocialEventHandler::RetryInit();
        return;
    }
    _registered = true;
    RegisterBackEnds();
}

void LevelAnalytics::RegisterBackEnds() {
    // Game analytics first: every report reaches it before the social network.
    AnalyticsManager::AddEventHandler(std::make_shared<Analytics::StatsEventHandler>());
    AnalyticsManager::AddEventHandler(std::make_shared<Analytics::SocialEventHandler>());
}

AnalyticsManager::LevelData LevelAnalytics::MakeData(int i) {
    AnalyticsManager::LevelData data;
    data.levelName = "Level_" + std::to_string(i);
    data.levelNumber = 0;
    return data;
}

void LevelAnalytics::StartLevel(int i) {
    AnalyticsManager::LevelStart(MakeData(i));
}
void LevelAnalytics::CompleteLevel(int i) {
    AnalyticsManager::LevelComplete(MakeData(i));
}
void LevelAnalytics::FailedLevel(int i) {
    AnalyticsManager::LevelFail(MakeData(i));
}
