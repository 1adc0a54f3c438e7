/*
 * Turns level reports into app events of the social-network SDK. Init asks the SDK to start, and
 * InitCallback later records the outcome in flags that belong to the class, so RetryInit needs no
 * instance. A failed attempt leaves both flags false, which is what lets a retry through.
 */
#include "analytics/social_event_handler.h"

#include <stdexcept>

#include "platform/base/log.h"
#include "platform/scene/class_state.h"
#include "platform/scene/world.h"
#include "platform/sdk/social_sdk.h"

namespace Analytics {

bool SocialEventHandler::_initialized = false;
bool SocialEventHandler::_initializing = false;
const bool SocialEventHandler::_resetOnNewRun = rv::ClassState::onNewRun([] {
    _initialized = false;
    _initializing = false;
});

SocialEventHandler::SocialEventHandler() {
    Init();
}

void SocialEventHandler::Initialize() {
    Init();
}

void SocialEventHandler::Init() {
    rv::SocialSdk& sdk = rv::SocialSdk::of(rv::World::current());
    if (sdk.isInitialized()) {
        sdk.activateApp();
        return;
    }
    // Set before the call: if the SDK reported back from inside init, setting it afterwards would
    // leave it true and block every later RetryInit.
    _initializing = true;
    sdk.init(&SocialEventHandler::InitCallback, &SocialEventHandler::OnHideGame);
}

void SocialEventHandler::RetryInit() {
    // While an attempt is under way its callback will tell; a second one would join it and
    // report its outcome twice.
    if (_initialized || _initializing) return;
    Init();
}

void SocialEventHandler::InitCallback() {
    // Cleared for both outcomes, since either one ends the attempt.
    _initializing = false;
    rv::SocialSdk& sdk = rv::SocialSdk::of(rv::World::current());
    if (sdk.isInitialized()) {
        sdk.activateApp();
        rv::Log::info("Social-network SDK is initialised");
        _initialized = true;
    } else {
        rv::Log::info("Failed to initialise the social-network SDK");
    }
}

void SocialEventHandler::OnHideGame(bool isGameShown) {
    // A time scale of 0 freezes scaled game time while hidden; showing the game sets 1, whatever
    // the scale was before.
    rv::World::current().time().timeScale = isGameShown ? 1.0f : 0.0f;
}

void SocialEventHandler::LogLevelEvent(LevelProgressionEvent event, LevelData levelData) {
    if (!_initialized) return;
    rv::SocialSdk::of(rv::World::current())
        .logAppEvent(GetEventString(event), levelData.levelNumber);
}

std::string SocialEventHandler::GetEventString(LevelProgressionEvent event) {
    switch (event) {
        case LevelProgressionEvent::Started:
            return "startedLevel";
        case LevelProgressionEvent::Completed:
            return "completedLevel";
        case LevelProgressionEvent::Failed:
            return "failedLevel";
    }
    // Reached by an integer cast to the enum without a matching enumerator, such as 3.
    throw std::out_of_range("event is out of range: " + std::to_string(static_cast<int>(event)) +
                            " is not a level progression event");
}

}  // namespace Analytics
