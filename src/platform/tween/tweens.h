#pragma once
// The tween engine's core: makes tweens, advances them once a frame, finds and stops them by
// target or id. It needs no world, so it can be driven directly.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/tween/punch.h"
#include "platform/tween/sequence.h"
#include "platform/tween/value_tween.h"

namespace rv {

/// Targets are keys (usually the address of the animated object) that queries and kills match.
/// A tween also holds its target's life token and ends silently, without callbacks, once the
/// token reads false.
class Tweens {
  public:
    Tweens();
    virtual ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// The ease of new tweens that are not given one (sequences run Linear unless told).
    void setDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease defaultEase() const { return defaultEase_; }

    // Making tweens. A tween made during an update first moves in the next one.
    /// Tweens the value read by `get` and written by `set` to `end` over `seconds`, starting from
    /// the value `get` returns when the tween starts. `life` may be empty (no target to outlive).
    template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
    ValueTween<T>& to(const void* target, std::shared_ptr<bool> life, Get get, Set set,
                      const std::type_identity_t<T>& end, float seconds) {
        auto tween = std::make_unique<ValueTween<T>>(std::move(get), std::move(set), end, seconds);
        return add(std::move(tween), target, std::move(life));
    }
    /// Pushes the value by `punch` and springs it back to where it was over `seconds`, with
    /// `vibrations` swings back and `elasticity` in [0, 1] (see punchCurve and PunchTween).
    /// `property` names what of `target` is punched ("localScale"); the empty name stands for the
    /// target as a whole. A property takes one punch at a time: a punch still running on the same
    /// target and property is first ended at its rest value, so the new one plays around the
    /// same rest and punches in quick succession never add up.
    template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
    PunchTween<T>& punch(const void* target, std::shared_ptr<bool> life, Get get, Set set,
                         const std::type_identity_t<T>& punch, float seconds, int vibrations = 10,
                         float elasticity = 1.0f, std::string_view property = {}) {
        endPunches(target, property);
        auto tween = std::make_unique<PunchTween<T>>(std::move(get), std::move(set), punch, seconds,
                                                     vibrations, elasticity, property);
        PunchTween<T>& made = add(std::move(tween), target, std::move(life));
        made.setEase(Ease::Linear);
        return made;
    }
    /// An empty sequence, to be filled before the next update.
    Sequence& sequence();

    /// Advances every tween by `seconds` of game time (or `realSeconds` for tweens on real time).
    void update(float seconds, float realSeconds);
    void update(float seconds) { update(seconds, seconds); }

    // Queries and control by target. A tween inside a sequence counts for its own target.
    /// True while a tween of `target` is waiting out its delay, playing or paused.
    bool isTweening(const void* target) const;
    /// Ends the tweens of `target` (see Tween::kill); a sequence left with nothing to animate
    /// ends with them. Returns how many were ended.
    int kill(const void* target, bool complete = false);
    /// Jumps the tweens of `target` to their end, calling their completion callbacks.
    int complete(const void* target) { return kill(target, true); }
    /// Pauses or resumes whole tweens that animate `target` (a sequence pauses as one).
    int pause(const void* target);
    int resume(const void* target);

    // The same by id.
    bool isTweeningById(const TweenId& id) const;
    int killById(const TweenId& id, bool complete = false);
    int completeById(const TweenId& id) { return killById(id, true); }
    int pauseById(const TweenId& id);
    int resumeById(const TweenId& id);

    int killAll(bool complete = false);
    void pauseAll();
    void resumeAll();

    /// Tweens that are neither ended nor inside a sequence.
    int activeCount() const;

    // A string literal would otherwise be taken for a target address.
    bool isTweening(const char*) const = delete;
    int kill(const char*, bool = false) = delete;
    int complete(const char*) = delete;
    int pause(const char*) = delete;
    int resume(const char*) = delete;

  private:
    friend class Sequence;

    template <class T>
    T& add(std::unique_ptr<T> tween, const void* target, std::shared_ptr<bool> life) {
        T& made = *tween;
        made.owner_ = this;
        made.target_ = target;
        made.life_ = std::move(life);
        made.ease_ = defaultEase_;
        keep(std::move(tween));
        return made;
    }
    void keep(std::unique_ptr<Tween> tween);
    /// Takes a top-level tween out of the engine for a sequence.
    std::unique_ptr<Tween> adopt(Tween& tween);
    /// Top-level tweens that still run (not ended, targets alive).
    template <class F>
    void forEachLive(const F& f) const;
    template <class Match>
    int killWhere(const Match& match, bool complete);
    void removeEnded();
    /// Kills, without completing, the punches of `target` on `property` (putting it at rest).
    void endPunches(const void* target, std::string_view property);
    void takeInMade();

    Ease defaultEase_ = Ease::OutQuad;
    std::vector<std::unique_ptr<Tween>> active_;
    std::vector<std::unique_ptr<Tween>> made_;  // made while the lists were being walked
    mutable int busy_ = 0;
};

}  // namespace rv
