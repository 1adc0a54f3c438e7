#pragma once
// A punch: the value is pushed by a vector and springs back to where it was.
#include <cmath>

#include "platform/tween/value_tween.h"

namespace rv {

/// Fraction of the punch vector at time t in [0, 1]: 0 at both ends, `vibrations` swings back
/// between pushes, dying away linearly. With elasticity 1 a swing back goes as far past the start
/// as the push went; with 0 the value stays between the start and the push.
float punchCurve(float t, int vibrations, float elasticity);

/// A punch of a float or vector value. Its ease is Linear unless set: the curve has its own
/// shape in time.
template <class T>
class PunchTween : public ValueTween<T> {
  public:
    /// Made by Tweens::punch.
    PunchTween(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
               const T& punch, float duration, int vibrations, float elasticity)
        : ValueTween<T>(std::move(get), std::move(set), T{}, duration),
          punch_(punch),
          vibrations_(vibrations),
          elasticity_(elasticity) {
        // The end is the start: a zero offset.
        this->setRelative(true);
    }

  protected:
    T valueAt(float eased) const override {
        return this->startValue() + punch_ * punchCurve(eased, vibrations_, elasticity_);
    }

  private:
    T punch_;
    int vibrations_;
    float elasticity_;
};

}  // namespace rv
