#pragma once
// The hook through which the fluid's per-particle loops can be spread over worker threads.

namespace rv::fluid {

/// Runs a loop body over [0, count) in chunks, possibly several at once. Every phase of the
/// fluid step writes only the particles of its own chunk, so chunks need no locks.
class RangeRunner {
  public:
    using Body = void (*)(void* context, int begin, int end);
    virtual ~RangeRunner() = default;
    /// Returns once body has covered the whole range.
    virtual void run(int count, Body body, void* context) = 0;
};

/// Calls fn(begin, end) over [0, count): at once on this thread without a runner, else through
/// it. Takes the callable by reference, so nothing is allocated.
template <class Fn>
void forRange(RangeRunner* runner, int count, Fn& fn) {
    if (count <= 0) return;
    if (!runner) {
        fn(0, count);
        return;
    }
    runner->run(
        count, [](void* c, int b, int e) { (*static_cast<Fn*>(c))(b, e); }, &fn);
}

}  // namespace rv::fluid
