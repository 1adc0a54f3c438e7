#pragma once
// The timing of one step of a goal text's pop-up animation, edited inline on GoalPopupText.
#include "platform/tween/ease.h"

class PopUpTextTween {
  public:
    /// Seconds from the start of the animation to the start of this step.
    float delay = 0.0f;
    /// Seconds the step takes.
    float duration = 0.3f;
    rv::Ease ease = rv::Ease::OutQuad;

    float Delay() const { return delay; }
    float Duration() const { return duration; }
    rv::Ease Ease() const { return ease; }
};
