#pragma once
// Sets or animates how full a liquid container is drawn: the "_FillAmount" of the liquid shader,
// on the container renderer's own material copy.
#include "goal/liquid_tween.h"

class FillAmount : public LiquidTween {
  public:
    /// The shader property that holds the fill (materials address properties by name).
    static constexpr const char* Amount = "_FillAmount";

    /// Sets the fill at once, or tweens it there from where it is with this component's
    /// duration, delay and ease.
    void Set(float fill, bool instant);
    /// Tweens the fill to `val` over `seconds`, at once and with the tween engine's default ease.
    void SetEmpty(float val, float seconds);
};
