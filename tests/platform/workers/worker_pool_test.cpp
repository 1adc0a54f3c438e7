// The worker pool: fixed chunks covered once each whatever the number of threads, reductions
// that come out the same to the bit, loops started from inside a loop, and workers that wake for
// every loop whether they were spinning or asleep.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/workers/worker_pool.h"

namespace {

using rv::RangeChunks;
using rv::WorkerPool;

TEST(RangeChunks, CutDependsOnTheLengthAloneAndCoversItExactly) {
    for (int n : {1, 63, 64, 65, 300, 2000, 4096, 4097, 10000, 40000, 1000003}) {
        SCOPED_TRACE(n);
        const RangeChunks c = RangeChunks::of(n);
        EXPECT_EQ(c.size % RangeChunks::kMinSize, 0);
        EXPECT_GE(c.count, 1);
        EXPECT_LE(c.count, RangeChunks::kMaxChunks);
        EXPECT_GE(c.size * c.count, n);        // covers it
        EXPECT_LT(c.size * (c.count - 1), n);  // the last chunk is not empty
        EXPECT_EQ(c.chunkOf(c.size * (c.count - 1)), c.count - 1);
    }
    EXPECT_EQ(RangeChunks::of(0).count, 0);
    EXPECT_EQ(RangeChunks::of(-5).count, 0);
}

// Which chunks a loop ran, and how often each index was visited.
struct Visits {
    explicit Visits(int n) : count(n), index(static_cast<size_t>(n)) {}
    int count;
    std::vector<std::atomic<int>> index;
    std::atomic<int> chunkBegins[RangeChunks::kMaxChunks] = {};
    std::atomic<int> chunkEnds[RangeChunks::kMaxChunks] = {};
    std::atomic<int> calls{0};
    void operator()(int b, int e) {
        const int k = RangeChunks::of(count).chunkOf(b);
        chunkBegins[k].store(b);
        chunkEnds[k].store(e);
        calls.fetch_add(1);
        for (int i = b; i < e; ++i)
            index[static_cast<size_t>(i)].fetch_add(1);
    }
};

TEST(WorkerPool, EveryChunkRunsOnceWithTheSameBoundsOnAnyNumberOfThreads) {
    for (int threads : {1, 2, 3, 4, 8}) {
        WorkerPool pool(threads);
        pool.setSerialBelow(0);
        EXPECT_EQ(pool.threads(), threads);
        for (int n : {1, 64, 65, 1000, 10007}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << n << " indices");
            Visits visits(n);
            rv::forRange(&pool, n, visits);
            const RangeChunks c = RangeChunks::of(n);
            EXPECT_EQ(visits.calls.load(), c.count);
            for (int k = 0; k < c.count; ++k) {
                EXPECT_EQ(visits.chunkBegins[k].load(), k * c.size);
                EXPECT_EQ(visits.chunkEnds[k].load(), std::min(n, (k + 1) * c.size));
            }
            int wrong = 0;
            for (const auto& v : visits.index)
                wrong += v.load() != 1;
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(WorkerPool, ReductionIsTheSameToTheBitOnAnyNumberOfThreads) {
    // Terms of wildly different sizes: a sum in another order rounds differently.
    const int n = 20000;
    std::vector<float> terms(n);
    for (int i = 0; i < n; ++i)
        terms[static_cast<size_t>(i)] =
            std::sin(static_cast<float>(i) * 0.37f) * std::pow(10.0f, static_cast<float>(i % 9));
    auto part = [&](int b, int e) {
        float s = 0;
        for (int i = b; i < e; ++i)
            s += terms[static_cast<size_t>(i)];
        return s;
    };
    auto plus = [](float a, float b) { return a + b; };
    std::vector<float> partials(RangeChunks::kMaxChunks);
    const float alone = rv::reduceRange<float>(nullptr, n, partials, 0.0f, part, plus);
    float straight = 0;
    for (float t : terms)
        straight += t;
    // The check has teeth: summing in one run gives another number.
    ASSERT_NE(std::memcmp(&alone, &straight, sizeof alone), 0);
    for (int threads : {1, 2, 3, 4}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        pool.setSerialBelow(0);
        for (int repeat = 0; repeat < 20; ++repeat) {
            const float spread = rv::reduceRange<float>(&pool, n, partials, 0.0f, part, plus);
            ASSERT_EQ(std::memcmp(&spread, &alone, sizeof alone), 0);
        }
    }
}

TEST(WorkerPool, ALoopStartedInsideALoopRunsOnTheSpot) {
    WorkerPool pool(4);
    pool.setSerialBelow(0);
    std::vector<std::atomic<int>> seen(64 * 200);
    auto outer = [&](int b, int e) {
        for (int i = b; i < e; ++i) {
            auto inner = [&](int ib, int ie) {
                for (int j = ib; j < ie; ++j)
                    seen[static_cast<size_t>(i * 200 + j)].fetch_add(1);
            };
            rv::forRange(&pool, 200, inner);
        }
    };
    rv::forRange(&pool, 64, outer);
    int wrong = 0;
    for (const auto& s : seen)
        wrong += s.load() != 1;
    EXPECT_EQ(wrong, 0);
}

TEST(WorkerPool, WorkersWakeForEveryLoopWhetherSpinningOrAsleep) {
    // No spin: each loop finds the workers asleep (a lost wake-up would hang here); a long spin:
    // they catch each loop awake; in between, a mix, with pauses that outlast the spin.
    for (int spinMicros : {0, 20, 100000}) {
        SCOPED_TRACE(spinMicros);
        WorkerPool pool(3);
        pool.setSerialBelow(0);
        pool.setSpin(std::chrono::microseconds(spinMicros));
        std::vector<int> values(4096, 0);
        for (int loop = 0; loop < 600; ++loop) {
            auto add = [&](int b, int e) {
                for (int i = b; i < e; ++i)
                    values[static_cast<size_t>(i)] += 1;
            };
            rv::forRange(&pool, static_cast<int>(values.size()), add);
            if (loop % 100 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        int wrong = 0;
        for (int v : values)
            wrong += v != 600;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(WorkerPool, ShortRangesStayOnTheCaller) {
    WorkerPool pool(4);
    pool.setSerialBelow(5000);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    auto where = [&](int, int) { elsewhere += std::this_thread::get_id() != caller; };
    rv::forRange(&pool, 4999, where);
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(WorkerPool, ThreadCounts) {
    EXPECT_GE(WorkerPool::machineThreads(), 1);
    EXPECT_EQ(WorkerPool::resolveThreads(0), WorkerPool::machineThreads());
    EXPECT_EQ(WorkerPool::resolveThreads(3), 3);
    EXPECT_EQ(WorkerPool::resolveThreads(100000), WorkerPool::kMaxThreads);
    EXPECT_EQ(WorkerPool(0).threads(), 1);
    EXPECT_EQ(WorkerPool(-2).threads(), 1);
}

}  // namespace
