#pragma once
// The level-complete screen: a panel (the first child) that fades in once, with buttons bound by
// name to NextLevel and Retry, which hand over to the level's loader. It shows the score as stars
// and a word, with the best score so far.
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

class LevelLoader;
namespace rv {
class CanvasGroup;
class Label;
class Transform;
}  // namespace rv

class LevelCompleteUI : public rv::Component {
  public:
    /// Seconds of the panel's fade-in. Usually 0.3.
    float duration = 0.3f;
    /// Parent of one star image per step of the glass, lit up to the score.
    rv::Ref<rv::Transform> stars;
    rv::Color starOn = rv::Color(1.0f, 0.79f, 0.2f, 1.0f);
    rv::Color starOff = rv::Color(0.8f, 0.83f, 0.9f, 1.0f);
    /// The word for the score, and the line with the best score so far.
    rv::Ref<rv::Label> title;
    rv::Ref<rv::Label> subtitle;
    /// The word for each score from 1 to 4.
    std::vector<std::string> words{"Good", "Great!", "Super!", "Perfect!"};

    LevelCompleteUI();

    /// Shows the panel and fades it in; only the first call has an effect.
    void ShowLevelCompleteUI();
    /// What the screen says when it opens: `score` as stars and a word, and `best` so far
    /// (`newBest` when this score set it).
    void ShowResult(int score, int best, bool newBest);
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
