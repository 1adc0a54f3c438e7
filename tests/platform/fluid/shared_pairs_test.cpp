// The pair search and the pair sweeps shared out over worker threads: the same pairs in the same
// order as the search on one thread, shares that hold every pair of their particles, and sweeps
// whose sums come out the same to the bit, over awkward sets of points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/fluid/neighbour_grid.h"
#include "platform/fluid/pair_sweeps.h"
#include "platform/workers/worker_pool.h"

namespace fluidtest {
namespace {

using rv::Vec2;
using rv::fluid::NeighbourGrid;
using rv::fluid::PairShare;

constexpr float kRadius = 0.15f;

struct PointSet {
    const char* name;
    float cellSize;  // the grid's cell; below the radius, the search reaches several cells
    std::vector<Vec2> points;
};

std::vector<PointSet> pointSets() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<PointSet> sets;
    PointSet block{"a block of water at rest", kRadius, {}};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 90; ++x)
            block.points.push_back({x * 0.1f + 0.01f * unit(rng), y * 0.1f + 0.01f * unit(rng)});
    sets.push_back(block);
    // Most of the water squeezed into a few cells, so one cell runs over several chunks.
    PointSet clump{"a clump in few cells", kRadius, {}};
    for (int i = 0; i < 2500; ++i)
        clump.points.push_back({0.3f * unit(rng), 0.3f * unit(rng)});
    for (int i = 0; i < 800; ++i)
        clump.points.push_back({5.0f * unit(rng), 2.0f * unit(rng)});
    sets.push_back(clump);
    // A splash with far strays: the grid grows its cells to stay small.
    PointSet splash{"a splash with far strays", kRadius, {}};
    for (int i = 0; i < 3000; ++i)
        splash.points.push_back({8.0f * unit(rng), 3.0f * unit(rng)});
    splash.points.push_back({900.0f, -400.0f});
    splash.points.push_back({-700.0f, 300.0f});
    sets.push_back(splash);
    PointSet fine{"cells a third of the radius", kRadius / 3, block.points};
    sets.push_back(fine);
    return sets;
}

// The points sorted into the grid, with room for the search's read-ahead.
std::vector<Vec2> sortedPoints(NeighbourGrid& grid, const PointSet& set) {
    grid.build(set.points, set.cellSize);
    std::vector<Vec2> sorted(set.points.size() + 4, Vec2(0.0f));
    for (size_t s = 0; s < set.points.size(); ++s)
        sorted[s] = set.points[static_cast<size_t>(grid.order()[s])];
    return sorted;
}

std::span<const Vec2> slots(const std::vector<Vec2>& sorted) {
    return {sorted.data(), sorted.size() - 4};
}

// Every run of slots the grid has, row by row of cells, as (first, last).
std::vector<std::pair<int, int>> allRuns(const NeighbourGrid& grid) {
    std::vector<std::pair<int, int>> runs;
    grid.forEachRunInBox(Vec2(-1e30f), Vec2(1e30f),
                         [&](int first, int last) { runs.emplace_back(first, last); });
    return runs;
}

TEST(SharedPairs, TheSharedSortPutsThePointsInTheSameSlotsAndCells) {
    std::vector<PointSet> sets = pointSets();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Water in no order at all, with a particle gone wild (NaN), and one gone to infinity.
    PointSet shuffled{"shuffled water", kRadius, sets[0].points};
    std::shuffle(shuffled.points.begin(), shuffled.points.end(), rng);
    sets.push_back(shuffled);
    PointSet wild{"a NaN among the water", kRadius, sets[0].points};
    wild.points[1700].x = std::nanf("");
    sets.push_back(wild);
    PointSet gone{"a point at infinity", kRadius, sets[0].points};
    gone.points[2900].y = INFINITY;
    sets.push_back(gone);
    // Many more points than cells, and a grid of few cells: bands of one cell or none.
    PointSet packed{"a few crowded cells", kRadius, {}};
    for (int i = 0; i < 3000; ++i)
        packed.points.push_back({0.5f * unit(rng), 0.4f * unit(rng)});
    sets.push_back(packed);
    for (const PointSet& set : sets) {
        NeighbourGrid one;
        one.build(set.points, set.cellSize);
        const std::vector<int> order(one.order().begin(), one.order().end());
        const std::vector<std::pair<int, int>> runs = allRuns(one);
        for (int threads : {2, 4}) {
            SCOPED_TRACE(testing::Message() << set.name << ", " << threads << " threads");
            rv::WorkerPool pool(threads);
            pool.setSerialBelow(0);
            NeighbourGrid shared;
            // Built twice: the second time over what the first left behind.
            for (int round = 0; round < 2; ++round) {
                shared.build(set.points, set.cellSize, pool);
                EXPECT_EQ(shared.cellSize(), one.cellSize());
                EXPECT_TRUE(std::equal(order.begin(), order.end(), shared.order().begin(),
                                       shared.order().end()));
                EXPECT_EQ(allRuns(shared), runs);
            }
        }
    }
}

TEST(SharedPairs, TheSearchFindsTheSamePairsInTheSameOrderAndTheSharesHoldThem) {
    for (const PointSet& set : pointSets()) {
        NeighbourGrid one;
        const std::vector<Vec2> sorted = sortedPoints(one, set);
        one.findPairs(slots(sorted), kRadius);
        const std::vector<int> firsts(one.firsts(), one.firsts() + one.pairCount());
        const std::vector<int> seconds(one.seconds(), one.seconds() + one.pairCount());
        ASSERT_GT(one.pairCount(), 1000) << set.name;
        const int n = static_cast<int>(set.points.size());
        const rv::RangeChunks chunks = rv::RangeChunks::of(n);
        for (int threads : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << set.name << ", " << threads << " threads");
            rv::WorkerPool pool(threads);
            pool.setSerialBelow(0);
            NeighbourGrid shared;
            sortedPoints(shared, set);
            shared.findPairs(slots(sorted), kRadius, pool);
            ASSERT_EQ(shared.pairCount(), one.pairCount());
            EXPECT_EQ(std::memcmp(shared.firsts(), firsts.data(), firsts.size() * sizeof(int)), 0);
            EXPECT_EQ(std::memcmp(shared.seconds(), seconds.data(), seconds.size() * sizeof(int)),
                      0);
            // The shares cut the slots and their own pairs into consecutive runs, and each
            // reaches back far enough for every pair that ends in its slots.
            int slot = 0, pair = 0, count = 0;
            for (int k = 0; k < chunks.count; ++k) {
                const PairShare* share = shared.shareAt(k);
                if (!share) continue;
                ++count;
                EXPECT_EQ(share->slotBegin, slot);
                EXPECT_EQ(share->ownBegin, pair);
                EXPECT_LE(share->pairBegin, share->ownBegin);
                slot = share->slotEnd;
                pair = share->pairEnd;
                for (int m = 0; m < one.pairCount(); ++m)
                    if (share->contains(firsts[static_cast<size_t>(m)]) ||
                        share->contains(seconds[static_cast<size_t>(m)])) {
                        ASSERT_GE(m, share->pairBegin) << "share at chunk " << k;
                        ASSERT_LT(m, share->pairEnd) << "share at chunk " << k;
                    }
            }
            EXPECT_GT(count, 1);
            EXPECT_EQ(slot, n);
            EXPECT_EQ(pair, one.pairCount());
        }
    }
}

bool sameBits(const void* a, const void* b, size_t bytes) {
    return std::memcmp(a, b, bytes) == 0;
}

TEST(SharedPairs, SweepsInSharesAddUpToTheBitAsTheWholeSweep) {
    // The density solve and the viscosity, whole on one copy of the water and share by share on
    // another (the shares run last to first: their order must not matter), with the vector
    // loops and with the one-pair-at-a-time ones.
    for (const PointSet& set : pointSets()) {
        for (bool plain : {false, true}) {
            SCOPED_TRACE(testing::Message() << set.name << (plain ? ", plain loops" : ""));
            rv::WorkerPool pool(4);
            pool.setSerialBelow(0);
            NeighbourGrid grid;
            std::vector<Vec2> sorted = sortedPoints(grid, set);
            grid.findPairs(slots(sorted), kRadius, pool);
            const int n = static_cast<int>(set.points.size());
            // The sinks: two points far from everything.
            sorted[static_cast<size_t>(n)] = Vec2(1e15f);
            sorted[static_cast<size_t>(n) + 1] = Vec2(-1e15f);
            struct Water {
                std::vector<Vec2> pos, vel, delta;
                std::vector<float> lambda, gx, gy, close;
                std::vector<rv::fluid::SlotSums> sums;
            };
            auto water = [&] {
                Water w;
                w.pos = sorted;
                w.vel.resize(sorted.size());
                for (size_t s = 0; s < sorted.size(); ++s)
                    w.vel[s] = Vec2(std::sin(float(s)), std::cos(3.0f * float(s)));
                w.vel[static_cast<size_t>(n)] = w.vel[static_cast<size_t>(n) + 1] = Vec2(0.0f);
                w.delta.assign(sorted.size(), Vec2(0.0f));
                w.lambda.assign(sorted.size(), 0.0f);
                w.sums.assign(sorted.size(), rv::fluid::SlotSums{});
                const size_t pairs = static_cast<size_t>(grid.pairCount()) + 8;
                w.gx.assign(pairs, 0.0f);
                w.gy.assign(pairs, 0.0f);
                w.close.assign(pairs, 0.0f);
                return w;
            };
            const rv::fluid::SmoothingRadius k(kRadius);
            auto sweeps = [&](Water& w) {
                return rv::fluid::DensitySweeps{
                    .kernel = k,
                    .invRest = 1.0f / 3.0f,
                    .softness = 0.01f,
                    .closeScale = 0.002f,
                    .closeNorm = 2.0f,
                    .pairs = {grid.firsts(), grid.seconds(), grid.pairCount(), n},
                    .pos = w.pos.data(),
                    .lambda = w.lambda.data(),
                    .sums = w.sums.data(),
                    .delta = w.delta.data(),
                    .gradX = w.gx.data(),
                    .gradY = w.gy.data(),
                    .close = w.close.data(),
                    .plainLoops = plain};
            };
            auto viscosity = [&](Water& w) {
                return rv::fluid::ViscositySweep{
                    .kernel = k,
                    .scale = 0.05f,
                    .pairs = {grid.firsts(), grid.seconds(), grid.pairCount(), n},
                    .pos = w.pos.data(),
                    .vel = w.vel.data(),
                    .change = w.delta.data(),
                    .plainLoops = plain};
            };
            Water whole = water(), shared = water();
            for (int it = 0; it < 2; ++it) {
                sweeps(whole).multipliers();
                sweeps(whole).corrections();
            }
            viscosity(whole).apply();

            const rv::RangeChunks chunks = rv::RangeChunks::of(n);
            std::vector<const PairShare*> shares;
            for (int c = 0; c < chunks.count; ++c)
                if (const PairShare* s = grid.shareAt(c)) shares.push_back(s);
            ASSERT_GT(shares.size(), 1u);
            auto inSlotRanges = [&](auto&& fn) {
                for (int b = 0; b < n; b += chunks.size)
                    fn(b, std::min(n, b + chunks.size));
            };
            // Each share's slots' pass right after its own scatter, before the shares below
            // it have scattered: the shares' slots begin wherever their cells do, so the
            // blocks of four of the vector pass are cut between them.
            for (int it = 0; it < 2; ++it) {
                const rv::fluid::DensitySweeps d = sweeps(shared);
                for (auto s = shares.rbegin(); s != shares.rend(); ++s) {
                    d.scatterMultipliers(**s);
                    d.multipliersOfSlots((*s)->slotBegin, (*s)->slotEnd);
                }
                for (auto s = shares.rbegin(); s != shares.rend(); ++s) {
                    d.scatterCorrections(**s);
                    d.moveByDeltas((*s)->slotBegin, (*s)->slotEnd);
                }
            }
            const rv::fluid::ViscositySweep v = viscosity(shared);
            for (auto s = shares.rbegin(); s != shares.rend(); ++s)
                v.scatterChanges(**s);
            inSlotRanges([&](int b, int e) { v.changeVelocities(b, e); });

            const size_t bytes = static_cast<size_t>(n) * sizeof(Vec2);
            EXPECT_TRUE(sameBits(shared.pos.data(), whole.pos.data(), bytes));
            EXPECT_TRUE(sameBits(shared.vel.data(), whole.vel.data(), bytes));
            EXPECT_TRUE(sameBits(shared.lambda.data(), whole.lambda.data(),
                                 static_cast<size_t>(n) * sizeof(float)));
            EXPECT_TRUE(sameBits(shared.gx.data(), whole.gx.data(),
                                 static_cast<size_t>(grid.pairCount()) * sizeof(float)));
            // The water moved: the sweeps did something to compare.
            EXPECT_FALSE(sameBits(shared.pos.data(), sorted.data(), bytes));
        }
    }
}

}  // namespace
}  // namespace fluidtest
