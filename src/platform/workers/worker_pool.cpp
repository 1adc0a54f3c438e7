#include "platform/workers/worker_pool.h"

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>

#include "platform/base/log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// Browser builds have threads only when compiled with -pthread.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define RIVULET_HAS_THREADS 1
#else
#define RIVULET_HAS_THREADS 0
#endif

namespace rv {

namespace {

// The pool whose chunk this thread is running, so that a loop started from inside a body runs
// on the spot instead of waiting for workers that are busy with the outer loop.
thread_local const WorkerPool* tInsideBody = nullptr;

// A cursor word: [end:32][next:32]. A claim takes the next chunk with one atomic add; the caller
// sets a whole cursor at once for each loop, so a claim sees one loop's range or the next's,
// never half of each.
constexpr uint64_t cursorWord(int begin, int end) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(end)) << 32) | static_cast<uint32_t>(begin);
}
constexpr uint32_t endOf(uint64_t cursor) {
    return static_cast<uint32_t>(cursor >> 32);
}
constexpr uint32_t nextOf(uint64_t cursor) {
    return static_cast<uint32_t>(cursor);
}

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

int64_t nanosNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int WorkerPool::machineThreads() {
#if !RIVULET_HAS_THREADS
    return 1;
#else
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(std::min<unsigned>(n, kMaxThreads)) : 1;
#endif
}

int WorkerPool::resolveThreads(int requested) {
    if (requested <= 0) return machineThreads();
    return std::min(requested, kMaxThreads);
}

WorkerPool::WorkerPool(int threads) {
    threads = std::clamp(threads, 1, kMaxThreads);
    if (!RIVULET_HAS_THREADS) threads = 1;
    workers_.reserve(static_cast<size_t>(threads - 1));
    cursors_ = std::make_unique<Cursor[]>(static_cast<size_t>(threads));
    for (int i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this, i] { workerMain(i); });
        } catch (const std::system_error& e) {
            // Fewer threads only make the loops slower, never their results different.
            Log::warning("Worker threads: only " + std::to_string(i) + " of the " +
                         std::to_string(threads) + " asked for could be started (" + e.what() +
                         ")");
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void WorkerPool::runSerial(int count, Body body, void* context) const {
    const RangeChunks chunks = RangeChunks::of(count);
    for (int b = 0; b < count; b += chunks.size)
        body(context, b, std::min(count, b + chunks.size));
}

bool WorkerPool::spreads(int count) const {
    return !workers_.empty() && RangeChunks::of(count).count >= 2 && count >= serialBelow_ &&
           !tInsideBody;
}

void WorkerPool::run(int count, Body body, void* context) {
    if (count <= 0) return;
    const RangeChunks chunks = RangeChunks::of(count);
    if (!spreads(count)) {
        const WorkerPool* outer = tInsideBody;
        tInsideBody = this;
        runSerial(count, body, context);
        tInsideBody = outer;
        return;
    }
    body_.store(body, std::memory_order_relaxed);
    context_.store(context, std::memory_order_relaxed);
    count_.store(count, std::memory_order_relaxed);
    chunkSize_.store(chunks.size, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    // Each thread starts on a run of chunks of its own, the same run for every loop of the same
    // length, so that what a thread wrote in one loop is mostly what it reads in the next and
    // stays in its core's cache; a thread that is done takes chunks from the others' runs.
    const int threads = this->threads();
    for (int t = 0; t < threads; ++t)
        cursors_[static_cast<size_t>(t)].word.store(
            cursorWord(chunks.count * t / threads, chunks.count * (t + 1) / threads),
            std::memory_order_release);
    // Sequentially consistent against the sleepers' count: either a worker going to sleep sees
    // the new loop, or this sees it asleep and wakes it.
    loop_.store(++generation_);
    if (sleepers_.load() > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_all();
    }
    work(0);
    // The rest is on workers that claimed chunks and are finishing them.
    for (int spins = 0; done_.load(std::memory_order_acquire) < chunks.count; ++spins) {
        if (spins < 4096)
            cpuRelax();
        else
            std::this_thread::yield();
    }
}

void WorkerPool::work(int self) {
    const int threads = this->threads();
    for (int k = 0; k < threads; ++k) {
        std::atomic<uint64_t>& cursor = cursors_[static_cast<size_t>((self + k) % threads)].word;
        for (;;) {
            // A claim is good for whichever loop it lands in: a worker that comes late to one
            // loop may claim chunks of the next, and then runs those. Past a run's end it takes
            // none.
            const uint64_t claim = cursor.fetch_add(1, std::memory_order_acq_rel);
            const uint32_t chunk = nextOf(claim);
            if (chunk >= endOf(claim)) break;
            // The loop cannot move on before this chunk is done, so its fields stay put.
            const Body body = body_.load(std::memory_order_relaxed);
            void* const context = context_.load(std::memory_order_relaxed);
            const int count = count_.load(std::memory_order_relaxed);
            const int size = chunkSize_.load(std::memory_order_relaxed);
            const WorkerPool* outer = tInsideBody;
            tInsideBody = this;
            const int begin = static_cast<int>(chunk) * size;
            body(context, begin, std::min(count, begin + size));
            tInsideBody = outer;
            done_.fetch_add(1, std::memory_order_release);
        }
    }
}

void WorkerPool::workerMain(int self) {
    uint32_t seen = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
        uint32_t generation = loop_.load(std::memory_order_acquire);
        if (generation == seen) {
            // Spin a while: the next loop usually comes within a fraction of a millisecond.
            const int64_t until = nanosNow() + spinNanos_.load(std::memory_order_relaxed);
            for (int spins = 1; generation == seen; ++spins) {
                cpuRelax();
                if (spins % 64 == 0 &&
                    (nanosNow() > until || stop_.load(std::memory_order_relaxed)))
                    break;
                generation = loop_.load(std::memory_order_acquire);
            }
            if (generation == seen) {
                std::unique_lock<std::mutex> lock(mutex_);
                sleepers_.fetch_add(1);
                wake_.wait(lock, [&] { return stop_.load() || loop_.load() != seen; });
                sleepers_.fetch_sub(1);
                continue;
            }
        }
        seen = generation;
        work(self);
    }
}

}  // namespace rv
