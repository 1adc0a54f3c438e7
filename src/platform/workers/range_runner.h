#pragma once
// Loops over index ranges that may be spread over worker threads, cut into chunks that depend on
// the range's length alone, so that whatever a loop computes per chunk (a partial sum, a list)
// is the same on any number of threads and in any timing.
#include <algorithm>
#include <cassert>
#include <span>

namespace rv {

/// How [0, count) is cut: chunks of `size` indices (the last one shorter), `count` of them. A
/// multiple of 64 indices a chunk keeps chunks apart by whole cache lines in arrays of floats or
/// pairs of floats.
struct RangeChunks {
    static constexpr int kMaxChunks = 64;
    static constexpr int kMinSize = 64;
    int size = kMinSize;
    int count = 0;

    static constexpr RangeChunks of(int indices) {
        if (indices <= 0) return {kMinSize, 0};
        const int even = (indices + kMaxChunks - 1) / kMaxChunks;
        const int size = std::max(kMinSize, (even + kMinSize - 1) / kMinSize * kMinSize);
        return {size, (indices + size - 1) / size};
    }
    /// The chunk that index `begin` starts or lies in.
    constexpr int chunkOf(int begin) const { return begin / size; }
};

/// Runs a loop body over [0, count) in the chunks of RangeChunks::of(count), possibly several at
/// once on other threads. A body must write only what belongs to its own chunk.
class RangeRunner {
  public:
    using Body = void (*)(void* context, int begin, int end);
    virtual ~RangeRunner() = default;
    /// Returns once body has covered the whole range, each chunk exactly once. One caller at a
    /// time; a body that runs a loop of its own through the runner gets it on its own thread.
    virtual void run(int count, Body body, void* context) = 0;
    /// Threads that may take part in a loop, the caller's included (1: the caller alone).
    virtual int threads() const = 0;
    /// Whether a loop of `count` indices would be shared with other threads. Work that takes a
    /// different route when it is spread (the same results, more work in all) asks this first.
    virtual bool spreads(int count) const {
        return threads() > 1 && RangeChunks::of(count).count > 1;
    }
};

/// Calls fn(begin, end) for each chunk of [0, count): on this thread without a runner (the same
/// chunks), else through it. Takes the callable by reference, so nothing is allocated.
template <class Fn>
void forRange(RangeRunner* runner, int count, Fn& fn) {
    if (count <= 0) return;
    if (!runner) {
        const RangeChunks chunks = RangeChunks::of(count);
        for (int b = 0; b < count; b += chunks.size)
            fn(b, std::min(count, b + chunks.size));
        return;
    }
    runner->run(
        count, [](void* c, int b, int e) { (*static_cast<Fn*>(c))(b, e); }, &fn);
}

/// A reduction in a fixed order: partials[k] = part(begin, end) of chunk k, on whichever thread,
/// then combine(total, partials[k]) for k = 0, 1, ... on this thread, starting from `total`.
/// `partials` needs room for RangeChunks::kMaxChunks values (the caller owns it, so nothing is
/// allocated). The result is the same on any number of threads.
template <class T, class Part, class Combine>
T reduceRange(RangeRunner* runner, int count, std::span<T> partials, T total, Part& part,
              Combine&& combine) {
    if (count <= 0) return total;
    assert(partials.size() >= static_cast<size_t>(RangeChunks::kMaxChunks));
    const RangeChunks chunks = RangeChunks::of(count);
    auto body = [&](int b, int e) {
        partials[static_cast<size_t>(chunks.chunkOf(b))] = part(b, e);
    };
    forRange(runner, count, body);
    for (int k = 0; k < chunks.count; ++k)
        total = combine(total, partials[static_cast<size_t>(k)]);
    return total;
}

}  // namespace rv
