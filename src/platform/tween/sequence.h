#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween.h"

namespace rv {

/// Tweens placed in a sequence are driven by it: their own delays, eases and loops play inside
/// the slot they are given. A sequence has its own delay, loops and completion callback; its ease
/// (Linear unless set) warps the whole timeline. A sequence can be built only before it starts,
/// and a tween's delay and loops should be set before it is placed (they fix its slot's length).
class Sequence : public Tween {
  public:
    /// Made by Tweens::sequence.
    Sequence() : Tween(0) { setEase(Ease::Linear); }

    /// Places `tween` after everything already in the sequence.
    Sequence& append(Tween& tween);
    /// Places `tween` to start together with the most recently appended or inserted tween.
    Sequence& join(Tween& tween);
    /// Places `tween` to start `seconds` into the sequence.
    Sequence& insert(float seconds, Tween& tween);
    /// Adds a pause of `seconds` at the end.
    Sequence& appendInterval(float seconds);
    /// Calls `callback` when the sequence reaches its current end.
    Sequence& appendCallback(std::function<void()> callback);
    /// Calls `callback` when the sequence reaches `seconds`.
    Sequence& insertCallback(float seconds, std::function<void()> callback);

    /// Number of tweens and callbacks placed in it.
    int size() const { return static_cast<int>(entries_.size()); }

    bool targetsAlive() const override;
    bool involves(const void* target) const override;
    bool carriesId(const TweenId& id) const override;

  protected:
    void begin() override {}
    void interrupted() override;
    void render(float eased, int loop) override;
    void loopsPassed(int from, int to) override;
    void rewind() override;
    void restartFresh() override;

  private:
    friend class Tweens;
    struct Entry {
        double start = 0;
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
        bool visited = false;
    };

    bool canChange(const Tween* tween) const;
    void place(double start, Tween& tween);
    void placeCallback(double start, std::function<void()> callback);
    void insertEntry(Entry entry);
    /// Moves the timeline from where it is to `to` seconds, visiting what lies between.
    void moveTimeline(double to);
    /// Kills the parts that `match` picks (all the way down); returns how many.
    template <class Match>
    int killParts(const Match& match, bool complete);
    /// True if a part that is still alive animates something.
    bool hasLiveTweens() const;

    std::vector<Entry> entries_;
    double lastStart_ = 0;
    double time_ = 0;
};

template <class Match>
int Sequence::killParts(const Match& match, bool complete) {
    int killed = 0;
    for (Entry& e : entries_) {
        Tween* t = e.tween.get();
        if (!t || t->isKilled()) continue;
        if (match(*t)) {
            t->kill(complete);
            ++killed;
        } else if (auto* inner = dynamic_cast<Sequence*>(t)) {
            const int n = inner->killParts(match, complete);
            if (n > 0 && !inner->hasLiveTweens()) inner->kill();
            killed += n;
        }
    }
    return killed;
}

}  // namespace rv
