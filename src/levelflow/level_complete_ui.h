#pragma once
// The level-complete screen: a panel (the first child) that fades in once, with buttons bound by
// name to NextLevel and Retry, which hand over to the level's loader.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

class LevelLoader;
namespace rv {
class CanvasGroup;
class Transform;
}  // namespace rv

class LevelCompleteUI : public rv::Component {
  public:
    /// Seconds of the panel's fade-in. Usually 0.3.
    float duration = 0.3f;

    LevelCompleteUI();

    /// Shows the panel and fades it in; only the first call has an effect.
    void ShowLevelCompleteUI();
    /// Reloads the level, reporting a failure once (bound to a button as "Retry").
    void Retry();
    /// Reports the completion once and loads the next level (bound as "NextLevel").
    void NextLevel();

    /// True once the screen has been shown.
    bool shown() const { return _callOnce; }

  protected:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    void takeParts();

    rv::Ref<rv::Transform> _bg;
    bool _callOnce = false;
    rv::Ref<LevelLoader> _loader;
    rv::Ref<rv::CanvasGroup> _canvas;
    bool _partsTaken = false;
};
