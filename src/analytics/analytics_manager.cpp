#include "analytics/analytics_manager.h"

#include "platform/scene/class_state.h"
#include "platform/scene/world.h"

namespace Tavo::Core::Analytics {

std::vector<std::shared_ptr<AnalyticsManager::Handler>> AnalyticsManager::AnalyticsEventHandlers;
rv::Ref<AnalyticsManager> AnalyticsManager::_instance;

// The handler list and the instance live for one run; a new world is a new run.
const bool AnalyticsManager::_resetOnNewRun = rv::ClassState::onNewRun([] {
    AnalyticsEventHandlers.clear();
    _instance.reset();
});

void AnalyticsManager::LevelStart(LevelData levelData) {
    Dispatch(LevelProgressionEvent::Started, levelData);
}
void AnalyticsManager::LevelComplete(LevelData levelData) {
    Dispatch(LevelProgressionEvent::Completed, levelData);
}
void AnalyticsManager::LevelFail(LevelData levelData) {
    Dispatch(LevelProgressionEvent::Failed, levelData);
}

void AnalyticsManager::Dispatch(LevelProgressionEvent event, const LevelData& levelData) {
    // An error in one back end ends this report's dispatch and reaches the caller.
    for (const auto& handler : AnalyticsEventHandlers)
        handler->LogLevelEvent(event, levelData);
}

void AnalyticsManager::AddEventHandler(std::shared_ptr<Handler> eventHandler) {
    Instance().AddHandler(std::move(eventHandler));
}

void AnalyticsManager::AddHandler(std::shared_ptr<Handler> eventHandler) {
    AnalyticsEventHandlers.push_back(std::move(eventHandler));
}

AnalyticsManager& AnalyticsManager::Instance() {
    if (AnalyticsManager* live = _instance.get()) return *live;
    return CreateNewInstance();
}

AnalyticsManager& AnalyticsManager::CreateNewInstance() {
    rv::SceneObject& o = rv::World::current().createObject("AnalyticsManager");
    return o.addComponent<AnalyticsManager>();
}

}  // namespace Tavo::Core::Analytics
