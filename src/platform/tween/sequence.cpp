#include "platform/tween/sequence.h"

#include <algorithm>

#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/tween/tweens.h"

namespace rv {

Sequence& Sequence::append(Tween& tween) {
    if (canChange(&tween)) place(duration(), tween);
    return *this;
}

Sequence& Sequence::join(Tween& tween) {
    if (canChange(&tween)) place(lastStart_, tween);
    return *this;
}

Sequence& Sequence::insert(float seconds, Tween& tween) {
    if (canChange(&tween)) place(std::max(0.0f, seconds), tween);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (canChange(nullptr) && seconds > 0) setDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (canChange(nullptr)) placeCallback(duration(), std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(float seconds, std::function<void()> callback) {
    if (canChange(nullptr)) placeCallback(std::max(0.0f, seconds), std::move(callback));
    return *this;
}

bool Sequence::canChange(const Tween* tween) const {
    if (hasStarted() || elapsed() > 0 || !isActive()) {
        Log::warning("tween: a sequence cannot change once it has started or ended");
        return false;
    }
    if (!tween) return true;
    if (tween->isNested() || tween->hasStarted() || !tween->isActive()) {
        Log::warning("tween: only a fresh tween that is in no sequence can be placed in one");
        return false;
    }
    if (tween->owner_ != owner()) {
        Log::warning("tween: a sequence takes only tweens of its own engine");
        return false;
    }
    for (const Tween* s = this; s; s = s->parent_) {
        if (s == tween) {
            Log::warning("tween: a sequence cannot contain itself");
            return false;
        }
    }
    return true;
}

void Sequence::place(double start, Tween& tween) {
    std::unique_ptr<Tween> owned = owner()->adopt(tween);
    // canChange let only a live tween of this engine in, and the engine holds every one of those.
    RV_ASSERT(owned, "a tween that its engine does not hold");
    if (!owned) return;
    if (owned->loops() == kForever) {
        Log::warning("tween: a tween looping for ever plays once inside a sequence");
        owned->setLoops(1, owned->loopType());
    }
    owned->parent_ = this;
    owned->paused_ = false;
    const double end = start + owned->totalDuration();
    Entry entry;
    entry.start = start;
    entry.tween = std::move(owned);
    insertEntry(std::move(entry));
    lastStart_ = start;
    setDuration(static_cast<float>(std::max<double>(duration(), end)));
}

void Sequence::placeCallback(double start, std::function<void()> callback) {
    Entry entry;
    entry.start = start;
    entry.callback = std::move(callback);
    insertEntry(std::move(entry));
    setDuration(static_cast<float>(std::max<double>(duration(), start)));
}

void Sequence::insertEntry(Entry entry) {
    // Ordered by start, and by placing order among equal starts, so that tweens of one target
    // hand their values on in the order they were placed.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                               [](double s, const Entry& e) { return s < e.start; });
    entries_.insert(at, std::move(entry));
}

bool Sequence::targetsAlive() const {
    if (!Tween::targetsAlive()) return false;
    for (const Entry& e : entries_)
        if (e.tween && !e.tween->isKilled() && !e.tween->targetsAlive()) return false;
    return true;
}

bool Sequence::involves(const void* target) const {
    if (Tween::involves(target)) return true;
    for (const Entry& e : entries_)
        if (e.tween && !e.tween->isKilled() && e.tween->involves(target)) return true;
    return false;
}

bool Sequence::carriesId(const TweenId& id) const {
    if (Tween::carriesId(id)) return true;
    for (const Entry& e : entries_)
        if (e.tween && !e.tween->isKilled() && e.tween->carriesId(id)) return true;
    return false;
}

bool Sequence::hasLiveTweens() const {
    for (const Entry& e : entries_)
        if (e.tween && !e.tween->isKilled()) return true;
    return false;
}

void Sequence::render(float eased, int /*loop*/) {
    const double length = duration();
    moveTimeline(std::clamp(static_cast<double>(eased) * length, 0.0, length));
}

void Sequence::moveTimeline(double to) {
    const double from = time_;
    time_ = to;
    if (to >= from) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.start > to) break;
            if (e.callback) {
                if (!e.visited) {
                    e.visited = true;
                    e.callback();
                    if (isKilled()) return;
                }
                continue;
            }
            Tween& t = *e.tween;
            if (t.isKilled()) continue;
            const double local = std::min(to - e.start, t.totalDuration());
            if (!e.visited || local != t.elapsed()) {
                e.visited = true;
                t.seek(local);
                if (isKilled()) return;
            }
        }
        return;
    }
    // Backwards, latest first, so that the earliest part of a target leaves its start value.
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (!e.visited) continue;
        if (e.tween && !e.tween->isKilled()) {
            Tween& t = *e.tween;
            const double local = std::clamp(to - e.start, 0.0, t.totalDuration());
            if (local != t.elapsed()) {
                t.seek(local);
                if (isKilled()) return;
            }
        }
        if (to < e.start) e.visited = false;
    }
}

void Sequence::loopsPassed(int from, int to) {
    if (to < from) {
        // Played backwards into an earlier loop, whose end is what shows now.
        moveTimeline(duration());
        return;
    }
    if (loopType() == LoopType::Yoyo) return;
    if (loopType() == LoopType::Restart) {
        // Latest first, so that the earliest part of a target leaves its start value.
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (e.visited && e.tween && !e.tween->isKilled()) e.tween->rewind();
            if (isKilled()) return;
        }
    } else {
        for (Entry& e : entries_)
            if (e.tween) e.tween->restartFresh();
    }
    for (Entry& e : entries_)
        e.visited = false;
    time_ = 0;
}

void Sequence::interrupted() {
    // The parts playing are cut short with it, latest first, so that of several parts of one
    // target the earliest has the last word.
    for (size_t i = entries_.size(); i-- > 0;)
        if (Tween* t = entries_[i].tween.get(); t && t->isActive() && t->hasStarted()) t->kill();
}

void Sequence::rewind() {
    Tween::rewind();
    for (Entry& e : entries_)
        e.visited = false;
    time_ = 0;
}

void Sequence::restartFresh() {
    Tween::restartFresh();
    for (Entry& e : entries_) {
        if (e.tween) e.tween->restartFresh();
        e.visited = false;
    }
    time_ = 0;
}

}  // namespace rv
