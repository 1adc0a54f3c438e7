/*
 * Turns level reports into progression events of the game-analytics SDK, which is looked up from
 * the current world at each call and not kept. Construction already initialises it, so a new
 * handler can take reports at once.
 */
#include "analytics/stats_event_handler.h"

#include <stdexcept>
#include <string>

#include "platform/scene/world.h"

namespace Analytics {

StatsEventHandler::StatsEventHandler() {
    // A virtual call in a constructor runs this class's version, even when a derived class
    // overrides it.
    Initialize();
}

void StatsEventHandler::Initialize() {
    rv::StatsSdk::of(rv::World::current()).initialize();
    // Set whatever the SDK made of it: the SDK itself drops events it cannot send.
    _initialized = true;
}

void StatsEventHandler::LogLevelEvent(LevelProgressionEvent event, LevelData levelData) {
    if (!_initialized) return;
    rv::StatsSdk::of(rv::World::current())
        .addProgressionEvent(GetProgressionEvent(event), levelData.levelName);
}

rv::ProgressionStatus StatsEventHandler::GetProgressionEvent(LevelProgressionEvent event) {
    switch (event) {
        case LevelProgressionEvent::Started:
            return rv::ProgressionStatus::Start;
        case LevelProgressionEvent::Completed:
            return rv::ProgressionStatus::Complete;
        case LevelProgressionEvent::Failed:
            return rv::ProgressionStatus::Fail;
    }
    // The enum can carry a cast value such as 3, which matches no case and must not be sent as a
    // status.
    throw std::out_of_range("event is out of range: " + std::to_string(static_cast<int>(event)) +
                            " is not a level progression event");
}

}  // namespace Analytics
