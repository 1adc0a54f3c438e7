#pragma once
// The word a ring goal shows when water fills one of its rings: a 3D label that pops in with the
// ring's word and colour, then shrinks and fades away.
#include <string>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace rv {
class WorldText;
}

class GoalPopup : public rv::Component {
  public:
    /// The word for each ring index.
    std::vector<std::string> texts;
    /// The word's colour for each ring index.
    std::vector<rv::Color> colors;
    /// Seconds the word takes to scale in.
    float duration = 0.3f;
    /// Seconds before the scale-in and the colour change start.
    float delay = 0.0f;
    rv::Ease ease = rv::Ease::OutBack;
    /// Seconds from Show to the hide step. The word hides only if it has stopped moving by then.
    float timeBeforeHide = 0.8f;
    float hideDuration = 0.15f;
    float hideDelay = 0.0f;
    rv::Ease hideEase = rv::Ease::OutBack;

    GoalPopup();

    /// Shows word `index` from nothing, whatever was showing; an index without both a word and a
    /// colour is a warning and changes nothing.
    void Show(int index);

  protected:
    void onFirstFrame() override;

  private:
    /// Fades and shrinks the word away, unless it is still scaling in.
    void Hide();
    /// Records the resting scale and hides the word, once.
    void setUp();

    rv::Vec3 _origScale{1, 1, 1};
    rv::Ref<rv::WorldText> _popUpText;
    bool _setUp = false;
};
