#pragma once
// A tween of one value reached through a getter and a setter: float, vectors, colours, rotations.
#include <functional>
#include <utility>

#include "platform/tween/tween.h"
#include "platform/tween/tween_value.h"

namespace rv {

/// Moves a value from where it is when the tween starts (after its delay) to an end value.
template <class T>
class ValueTween : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    /// Made by Tweens::to.
    ValueTween(Getter get, Setter set, const T& end, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), endSetting_(end) {}

    /// The end value given is an offset from the start value rather than a place.
    ValueTween& setRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    bool isRelative() const { return relative_; }

    /// Start and end of the loop being played; meaningful once started.
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

  protected:
    /// The value at eased progress `eased` of the current loop.
    virtual T valueAt(float eased) const { return TweenValue<T>::blend(start_, end_, eased); }

    void begin() override {
        if (!captured_) {
            start0_ = get_();
            end0_ = relative_ ? TweenValue<T>::shift(start0_, endSetting_, 1) : endSetting_;
            change_ = TweenValue<T>::change(start0_, end0_);
            start_ = start0_;
            end_ = end0_;
            captured_ = true;
        } else if (fresh_) {
            // A sequence carrying on from where its last loop ended.
            start_ = get_();
            end_ = TweenValue<T>::shift(start_, change_, 1);
        } else {
            start_ = start0_;
            end_ = end0_;
        }
        fresh_ = false;
    }

    void render(float eased, int /*loop*/) override { show(valueAt(eased)); }

    /// Writes `value`, once the start has been read and while the targets live.
    void show(const T& value) {
        if (captured_ && targetsAlive()) set_(value);
    }

    void loopsPassed(int from, int to) override {
        if (loopType() != LoopType::Incremental || !captured_) return;
        if (to == 0) {
            start_ = start0_;
        } else if (to > from) {
            // From where the value is now, so whatever else moved it is kept.
            start_ = TweenValue<T>::shift(get_(), change_, to - from - 1);
        } else {
            start_ = TweenValue<T>::shift(start_, change_, to - from);
        }
        end_ = TweenValue<T>::shift(start_, change_, 1);
    }

    void restartFresh() override {
        Tween::restartFresh();
        fresh_ = captured_;
    }

    const Getter& getter() const { return get_; }

  private:
    Getter get_;
    Setter set_;
    T endSetting_;
    bool relative_ = false;
    bool captured_ = false;
    bool fresh_ = false;
    T start0_{}, end0_{}, change_{};
    T start_{}, end_{};
};

}  // namespace rv
