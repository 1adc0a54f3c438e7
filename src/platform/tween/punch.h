#pragma once
// A punch: the value is pushed by a vector and springs back to where it was.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/tween/value_tween.h"

namespace rv {

/// Fraction of the punch vector at `u` in [0, 1] of the punch's own time: the whole push at 0,
/// then `vibrations` swings back, each followed by a push again, dying away linearly to 0 at 1:
/// (1 - u) cos(2 pi vibrations u). With elasticity 1 a swing back goes as far past the rest as a
/// push went; with 0 the value stays between the rest and the push.
float punchCurve(float u, int vibrations, float elasticity);

/// What every punch has whatever its value type: the property of its target that it plays on.
/// A property takes one punch at a time (see Tweens::punch).
class PunchedProperty {
  public:
    explicit PunchedProperty(std::string_view name) : property_(name) {}
    virtual ~PunchedProperty() = default;
    const std::string& property() const { return property_; }

  private:
    std::string property_;
};

/// A punch of a float or vector value. Its ease is Linear unless set: the curve has its own
/// shape in time.
///
/// The punch's own time runs from the first frame that shows it to its end, so that first frame
/// shows the whole push, whatever the frame rate: swings quicker than the frames could otherwise
/// land every frame where the value passes its rest and hide the punch. The value is at rest
/// before that (at progress 0) and from the end on.
///
/// Killed part way without completing, a punch puts the value back at its rest: it only ever
/// displaces the value for a while, so stopping it early must not leave the value displaced.
template <class T>
class PunchTween : public ValueTween<T>, public PunchedProperty {
  public:
    /// Made by Tweens::punch.
    PunchTween(typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
               const T& punch, float duration, int vibrations, float elasticity,
               std::string_view property)
        : ValueTween<T>(std::move(get), std::move(set), T{}, duration),
          PunchedProperty(property),
          punch_(punch),
          vibrations_(vibrations),
          elasticity_(elasticity) {
        // The end is the start: a zero offset.
        this->setRelative(true);
    }

    /// Where the value rests: read when the punch starts, and where it ends.
    const T& restValue() const { return this->startValue(); }

  protected:
    void begin() override {
        ValueTween<T>::begin();
        shownFrom_ = -1;
    }

    void render(float eased, int loop) override {
        if (shownFrom_ < 0 && eased > 0 && eased < 1) shownFrom_ = eased;
        ValueTween<T>::render(eased, loop);
    }

    T valueAt(float eased) const override {
        if (!(eased > 0) || eased >= 1 || shownFrom_ < 0) return restValue();
        const float u = std::max(0.0f, (eased - shownFrom_) / (1.0f - shownFrom_));
        return restValue() + punch_ * punchCurve(u, vibrations_, elasticity_);
    }

    void interrupted() override { this->show(restValue()); }

  private:
    T punch_;
    int vibrations_;
    float elasticity_;
    float shownFrom_ = -1;  // progress of the first frame shown since the start; -1 before it
};

}  // namespace rv
