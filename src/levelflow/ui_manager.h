#pragma once
// The entry point of the "UI" scene: shows the retry button a while after the level begins and
// opens the level-complete screen when the goal asks for it.
#include <string>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {
class SceneObject;
}

class UIManager : public rv::Component {
  public:
    /// Seconds of game time after creation before the retry button appears.
    static constexpr float kShowButtonDelay = 3.5f;

    /// The manager created most recently (empty before the first, or once it is destroyed).
    static UIManager* Instance() { return _instance.get(); }

    /// The object carrying the LevelCompleteUI component.
    rv::Ref<rv::SceneObject> levelCompleteUI;
    /// The retry button shown during play.
    rv::Ref<rv::SceneObject> retryButton;
    /// The object carrying the LevelMap component.
    rv::Ref<rv::SceneObject> levelMap;
    /// What says the water has stopped short of the goal (shown while it has), with the retry
    /// button pulsing; its label "Text" says which of the two messages below it is.
    rv::Ref<rv::SceneObject> lostPour;
    std::string stoppedText = "The water has stopped.";
    std::string goneText = "The water is gone.";

    UIManager();

    /// Shows the level-complete screen (once) and hides the retry button (every time).
    void ShowLevelCompleteUI();
    /// The same, saying the score the level ended with and the best so far.
    void ShowLevelResult(int score, int best, bool newBest);
    /// Shows the retry button; runs by name from the schedule set up at creation.
    void ShowButton();
    /// Opens the map of levels (bound to the map button as "OpenLevelMap"); `finishedAll` says
    /// every level is finished. False when the scene has no map.
    bool ShowLevelMap(bool finishedAll = false);
    /// Says the water has stopped short of the goal (or is `gone` altogether) and pulses the
    /// retry button (showing it at once), or stops.
    void ShowLostPour(bool lost, bool gone = false);
    bool ShowingLostPour() const { return _lostPour; }

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    bool _lostPour = false;
    static rv::Ref<UIManager> _instance;
    static const bool _resetOnNewRun;
};
