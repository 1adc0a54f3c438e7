#pragma once
// Sets or animates the colour of a liquid container's liquid: the "_Tint" of the liquid shader,
// on the container renderer's own material copy.
#include "goal/liquid_tween.h"
#include "platform/base/math.h"

class FillColor : public LiquidTween {
  public:
    /// The shader property that holds the liquid's colour.
    static constexpr const char* Tint = "_Tint";

    /// The target of the last animated change (an instant change leaves it as it was).
    rv::Color CurrentColor() const { return _currentColor; }

    /// Sets the tint at once, or tweens it there with this component's duration, delay and ease
    /// (the target counts as current as soon as the change is asked for).
    void Set(rv::Color color, bool instant);

  private:
    rv::Color _currentColor{0, 0, 0, 0};
};
