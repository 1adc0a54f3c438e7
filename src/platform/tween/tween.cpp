#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace rv {

Tween::~Tween() = default;

Tween& Tween::setDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    loops_ = count < 0 ? kForever : std::max(count, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setEase(Ease ease, const EaseShape& shape) {
    ease_ = ease;
    shape_ = shape;
    return *this;
}

Tween& Tween::setId(TweenId id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::setUnscaledTime(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::linkTo(std::shared_ptr<bool> lifeToken) {
    link_ = std::move(lifeToken);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::onLoop(std::function<void()> callback) {
    onLoop_ = std::move(callback);
    return *this;
}

void Tween::pause() {
    paused_ = true;
}
void Tween::resume() {
    paused_ = false;
}

void Tween::kill(bool complete) {
    if (state_ == State::Killed) return;
    const bool cutShort = !complete && state_ == State::Active && started_;
    if (complete) this->complete();
    state_ = State::Killed;
    if (cutShort) interrupted();
}

void Tween::complete() {
    if (state_ != State::Active) return;
    if (!started_) {
        started_ = true;
        loop_ = 0;
        begin();
        if (isKilled()) return;
    }
    // Looping for ever has no last loop: the current one is made the last.
    const int last = finite() ? loops_ - 1 : loop_;
    if (last != loop_) {
        showLoop(loop_, 1.0);
        if (isKilled()) return;
        const int from = loop_;
        loop_ = last;
        loopsPassed(from, last);
        if (isKilled()) return;
    }
    showLoop(last, 1.0);
    position_ = delay_ + static_cast<double>(duration_) * (last + 1);
    if (isKilled()) return;
    call(onUpdate_);
    if (isKilled()) return;
    state_ = State::Completed;
    call(onComplete_);
}

double Tween::totalDuration() const {
    if (!finite()) return std::numeric_limits<double>::infinity();
    return delay_ + static_cast<double>(duration_) * loops_;
}

bool Tween::targetsAlive() const {
    return (!life_ || *life_) && (!link_ || *link_);
}

bool Tween::involves(const void* target) const {
    return target && target_ == target;
}

bool Tween::carriesId(const TweenId& id) const {
    return !id.empty() && id_ == id;
}

void Tween::showFirstLoopStart() {
    if (loop_ != 0) {
        const int from = loop_;
        loop_ = 0;
        loopsPassed(from, 0);
    }
    showLoop(0, 0.0);
}

void Tween::rewind() {
    if (started_) showFirstLoopStart();
    position_ = 0;
    started_ = false;
    loop_ = 0;
    if (state_ == State::Completed) state_ = State::Active;
}

void Tween::restartFresh() {
    position_ = 0;
    started_ = false;
    loop_ = 0;
    if (state_ == State::Completed) state_ = State::Active;
}

void Tween::seek(double seconds) {
    if (isKilled()) return;
    const double p = std::max(0.0, seconds);
    position_ = p;

    if (p < delay_) {
        // Only a sequence playing backwards brings a tween back into its delay.
        if (started_) {
            showFirstLoopStart();
            started_ = false;
            if (state_ == State::Completed) state_ = State::Active;
        }
        return;
    }
    if (!started_) {
        started_ = true;
        loop_ = 0;
        begin();
        if (isKilled()) return;
    }

    const double t = p - delay_;
    int loop = 0;
    double fraction = 1;
    bool reachedEnd = false;
    if (duration_ <= 0) {
        loop = finite() ? loops_ - 1 : 0;
        reachedEnd = true;
    } else {
        const double n = t / duration_;
        if (finite() && n >= loops_) {
            loop = loops_ - 1;
            reachedEnd = true;
        } else {
            const double whole = std::floor(std::min(n, 1e9));
            loop = static_cast<int>(whole);
            fraction = std::min(n, 1e9) - whole;
        }
    }

    if (loop != loop_) {
        showLoop(loop_, loop > loop_ ? 1.0 : 0.0);
        if (isKilled()) return;
        const int from = loop_;
        loop_ = loop;
        loopsPassed(from, loop);
        if (isKilled()) return;
        if (loop > from) call(onLoop_);
        if (isKilled()) return;
    }
    showLoop(loop_, fraction);
    if (isKilled()) return;
    call(onUpdate_);
    if (isKilled()) return;

    if (reachedEnd && state_ == State::Active) {
        state_ = State::Completed;
        call(onComplete_);
    } else if (!reachedEnd && state_ == State::Completed) {
        state_ = State::Active;
    }
}

void Tween::showLoop(int loop, double fraction) {
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    const double f = backwards ? 1.0 - fraction : fraction;
    render(evaluateEase(ease_, static_cast<float>(f), shape_), loop);
}

void Tween::call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace rv
