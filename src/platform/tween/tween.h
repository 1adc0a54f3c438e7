#pragma once
// One animation in time: delay, loops, ease, id, callbacks and its place in the engine. What it
// animates is up to the kind of tween (a value, or a timeline of other tweens).
#include <functional>
#include <limits>
#include <memory>

#include "platform/base/lifetime.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_id.h"

namespace rv {

class Tweens;
class Sequence;

/// What a tween does after each loop: start over, play backwards, or carry on from where it ended
/// with the change added again.
enum class LoopType { Restart, Yoyo, Incremental };

/// A tween is made by the engine (Tweens) and belongs to it; the reference that making returns
/// stays valid until the update after the tween ended. Keep a Ref<Tween> to hold one longer.
/// Settings are meant to be made before the tween's first update.
class Tween : public Lifetime {
  public:
    static constexpr int kForever = -1;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // Settings.
    /// Seconds before the tween starts (and reads its start value).
    Tween& setDelay(float seconds);
    /// Number of loops (1: play once, 0 counts as 1; kForever: for ever) and what happens
    /// between them.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    Tween& setEase(Ease ease);
    Tween& setEase(Ease ease, const EaseShape& shape);
    Tween& setId(TweenId id);
    /// Run on real time, unaffected by the game's time scale.
    Tween& setUnscaledTime(bool unscaled = true);
    /// Also end silently once this token reads false (the owner of the callbacks, say).
    Tween& linkTo(std::shared_ptr<bool> lifeToken);
    /// Called once when the tween reaches its end (never when killed without completing).
    Tween& onComplete(std::function<void()> callback);
    /// Called after every change of the value.
    Tween& onUpdate(std::function<void()> callback);
    /// Called when one or more loops ended in an update, before the next loop is shown.
    Tween& onLoop(std::function<void()> callback);

    // Control.
    void pause();
    void resume();
    /// Ends the tween. Without `complete` values stay where they are (but a punch goes back to
    /// its rest) and no callback runs; with it the tween first jumps to its end and calls
    /// onComplete.
    void kill(bool complete = false);
    /// Jumps to the end (of the current loop when looping for ever) and calls onComplete.
    void complete();

    // State.
    /// Neither completed nor killed.
    bool isActive() const { return state_ == State::Active; }
    bool isPlaying() const { return isActive() && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return state_ == State::Completed; }
    bool isKilled() const { return state_ == State::Killed; }
    /// Past its delay (it has read its start value).
    bool hasStarted() const { return started_; }
    /// Part of a sequence, which drives it.
    bool isNested() const { return parent_ != nullptr; }

    float delay() const { return delay_; }
    /// Seconds of one loop.
    float duration() const { return duration_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    const TweenId& id() const { return id_; }
    /// The key the tween was made for (nullptr for none).
    const void* target() const { return target_; }
    bool usesUnscaledTime() const { return unscaled_; }
    /// Seconds into the tween, delay included.
    double elapsed() const { return position_; }
    /// The loop being played (0 first).
    int currentLoop() const { return loop_; }
    /// Delay plus every loop; infinity when looping for ever.
    double totalDuration() const;

    /// False once its target or linked token reads false: the tween then ends silently.
    virtual bool targetsAlive() const;
    /// True if the tween or a live part of it animates `target`.
    virtual bool involves(const void* target) const;
    /// True if the tween or a live part of it carries `id`.
    virtual bool carriesId(const TweenId& id) const;

  protected:
    explicit Tween(float duration) : duration_(duration > 0 ? duration : 0) {}

    /// The tween leaves its delay: read the start value.
    virtual void begin() = 0;
    /// Show the value at eased progress `eased` (0 start, 1 end; may overshoot) of loop `loop`.
    virtual void render(float eased, int loop) = 0;
    /// The loop index moved from `from` to `to` (to < from when played backwards); the end (or
    /// start) of `from` has been shown.
    virtual void loopsPassed(int from, int to) = 0;
    /// Killed without completing after it started (it is already marked killed): a tween that
    /// only displaces its value for a while puts it back.
    virtual void interrupted() {}
    /// Back to the very start, showing the start value; for sequences that start over.
    virtual void rewind();
    /// Back to the start without showing anything; the next start reads its value afresh.
    virtual void restartFresh();

    void setDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }
    /// Moves the tween to `seconds` into its own time (delay included) and shows the value there.
    void seek(double seconds);
    Tweens* owner() const { return owner_; }

  private:
    friend class Tweens;
    friend class Sequence;
    enum class State { Active, Completed, Killed };

    bool finite() const { return loops_ != kForever; }
    void showLoop(int loop, double fraction);
    /// A started tween shown back at the start of its first loop, the loops it leaves passed
    /// back.
    void showFirstLoopStart();
    void call(const std::function<void()>& f);

    Tweens* owner_ = nullptr;
    Sequence* parent_ = nullptr;
    const void* target_ = nullptr;
    std::shared_ptr<bool> life_;
    std::shared_ptr<bool> link_;
    TweenId id_;

    float delay_ = 0;
    float duration_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    EaseShape shape_;
    bool unscaled_ = false;

    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    std::function<void()> onLoop_;

    double position_ = 0;
    int loop_ = 0;
    bool started_ = false;
    bool paused_ = false;
    State state_ = State::Active;
};

}  // namespace rv
