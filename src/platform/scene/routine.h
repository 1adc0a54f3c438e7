#pragma once
// Routines: C++20 coroutines that the frame scheduler steps, waiting seconds or frames between
// steps.
//
//   rv::Routine blink(Light& l) {
//       for (;;) { l.toggle(); co_await rv::waitSeconds(0.5f); }
//   }
//
// A routine takes its arguments by value (a coroutine outlives the call that made it).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

namespace rv {

/// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, Seconds, Frames } kind = Kind::None;
    float seconds = 0;  // for Seconds: the wait's length on the segment's clock
    int frames = 0;     // for Frames: passes of the segment to let go by
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Runs the routine up to its next wait; returns false once it has finished.
    bool resume() {
        if (done()) return false;
        handle_.promise().wait = {};
        handle_.resume();
        if (handle_.promise().error) {
            auto e = handle_.promise().error;
            handle_.promise().error = nullptr;
            std::rethrow_exception(e);
        }
        return !handle_.done();
    }
    const RoutineWait& wait() const { return handle_.promise().wait; }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` on the clock of the routine's segment (game time on the frame segment). A wait
/// that is not a number counts as 0; every wait lasts at least until the segment's next pass.
inline detail::WaitAwaiter waitSeconds(float seconds) {
    return {{RoutineWait::Kind::Seconds, seconds, 0}};
}
/// Waits for `frames` passes of the routine's segment (at least one).
inline detail::WaitAwaiter waitFrames(int frames) {
    return {{RoutineWait::Kind::Frames, 0, frames < 1 ? 1 : frames}};
}
/// Waits until the segment's next pass.
inline detail::WaitAwaiter nextFrame() {
    return waitFrames(1);
}

/// Names a started routine, so it can be stopped or asked after.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace rv
