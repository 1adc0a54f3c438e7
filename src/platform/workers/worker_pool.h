#pragma once
// A fixed set of worker threads that run the chunks of RangeRunner loops beside the calling
// thread. Made once at start-up; a loop allocates nothing and locks nothing while the workers are
// awake, and they stay awake (spinning) for a short while after each loop, since the fluid runs
// loops of well under a millisecond with a little serial work in between.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/workers/range_runner.h"

namespace rv {

class WorkerPool final : public RangeRunner {
  public:
    /// Most threads a pool is made with (requests above are cut to it).
    static constexpr int kMaxThreads = 256;

    /// `threads` counts the caller: threads - 1 workers are started (none for 1 or less). In a
    /// build without threads (the browser's single-threaded page) it is always 1.
    explicit WorkerPool(int threads);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The processor cores this process may run on (its affinity mask on Linux, the browser's
    /// hardwareConcurrency in a page with threads); 1 in a build without threads.
    static int machineThreads();
    /// What a `--threads` value asks for: 0 means machineThreads(); at most kMaxThreads.
    static int resolveThreads(int requested);

    void run(int count, Body body, void* context) override;
    int threads() const override { return static_cast<int>(workers_.size()) + 1; }
    bool spreads(int count) const override;

    /// Ranges shorter than this run on the caller alone (in the same chunks): waking the
    /// workers costs more than a short loop. Tests set 0 to spread every loop.
    void setSerialBelow(int indices) { serialBelow_ = indices; }
    int serialBelow() const { return serialBelow_; }
    /// How long a worker keeps looking for the next loop before it goes to sleep.
    void setSpin(std::chrono::microseconds spin) { spinNanos_.store(spin.count() * 1000); }

  private:
    void workerMain(int self);
    // Claims and runs chunks until the loop has none left: first from thread `self`'s own run
    // (0 is the caller), then from the others'.
    void work(int self);
    void runSerial(int count, Body body, void* context) const;

    // The loop being run. Written by the caller before it publishes a new loop in the cursors (and
    // only once every chunk of the previous loop is done); read by workers once they hold
    // chunks of it.
    std::atomic<Body> body_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<int> count_{0};
    std::atomic<int> chunkSize_{RangeChunks::kMinSize};
    // Per thread, the chunks of the current loop it starts on and has not yet claimed (see the
    // .cpp), each on a cache line of its own.
    struct alignas(64) Cursor {
        std::atomic<uint64_t> word{0};
    };
    std::unique_ptr<Cursor[]> cursors_;
    alignas(64) std::atomic<uint32_t> loop_{0};  // the tag of the latest loop (workers wake on it)
    alignas(64) std::atomic<int> done_{0};       // chunks of the current loop finished
    alignas(64) std::atomic<int> sleepers_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> spinNanos_{200'000};
    std::mutex mutex_;
    std::condition_variable wake_;
    uint32_t generation_ = 0;  // the caller's count of loops spread so far
    int serialBelow_ = 1024;
    std::vector<std::thread> workers_;
};

}  // namespace rv
