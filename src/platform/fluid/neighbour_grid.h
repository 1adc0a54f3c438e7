#pragma once
// Neighbour search for the fluid: a uniform grid over the particles, rebuilt each substep by a
// counting sort, so particles of one cell (and of one row of cells) sit next to each other.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/workers/range_runner.h"

namespace rv::fluid {

/// A share of the work over neighbour pairs for one thread at a time: the slots [slotBegin,
/// slotEnd) (whole cells) and the pairs that can touch them, [pairBegin, pairEnd): those found
/// from the share's own cells, [ownBegin, pairEnd), and before them those of the cells below and
/// to the left within reach, whose pairs may end in the share's slots.
struct PairShare {
    int slotBegin = 0;
    int slotEnd = 0;
    int pairBegin = 0;
    int ownBegin = 0;
    int pairEnd = 0;
    bool contains(int slot) const {
        return static_cast<unsigned>(slot - slotBegin) < static_cast<unsigned>(slotEnd - slotBegin);
    }
};

class NeighbourGrid {
  public:
    /// Sorts `points` into square cells of at least `cellSize` (world units). The grid covers
    /// the points' bounds; when that would take more than a few cells per point, the cells grow
    /// so the grid's memory stays bounded by the particle count.
    void build(std::span<const Vec2> points, float cellSize);
    /// The same, for callers that already know the points' bounds [lo, hi].
    void build(std::span<const Vec2> points, float cellSize, Vec2 lo, Vec2 hi);
    /// The same sort, shared out over `runner`; the cells and slots come out the same.
    void build(std::span<const Vec2> points, float cellSize, RangeRunner& runner);

    /// order()[slot] is the index into the built points of the point sorted into `slot`.
    std::span<const int> order() const { return {order_.data(), static_cast<size_t>(count_)}; }

    /// Every pair of sorted slots closer than `radius` to each other, found once, as (a, b) with
    /// a < b, in no particular order. `sorted` is the points in slot order, and three more
    /// points past its end must be there to read (their values do not matter).
    void findPairs(std::span<const Vec2> sorted, float radius);
    /// The same pairs in the same order, the search shared out over `runner`: the slots are cut
    /// into the runner's chunks, the cells that start in a chunk find their pairs into that
    /// chunk's own list, and the lists are joined in chunk order. Also cuts the pairs into
    /// shares() for the sweeps.
    void findPairs(std::span<const Vec2> sorted, float radius, RangeRunner& runner);
    /// After the shared findPairs: the share that starts at chunk `chunk` of
    /// RangeChunks::of(slots), or nullptr. A share takes a run of chunks (the cells that start in
    /// them), a couple of shares for each thread of the runner, about as many pairs each: how
    /// the work is cut changes nothing of its results.
    const PairShare* shareAt(int chunk) const {
        const int share = shareOf_[static_cast<size_t>(chunk)];
        return share >= 0 ? &shares_[static_cast<size_t>(share)] : nullptr;
    }
    /// The lower and the higher slot of every pair, as the last findPairs left them.
    /// kPairSlack entries past the last pair pair slot count with slot count + 1, so loops may
    /// run in whole blocks of four: callers keep two points there far from everything and from
    /// each other.
    const int* firsts() const { return first_.data(); }
    const int* seconds() const { return second_.data(); }
    static constexpr int kPairSlack = 4;
    /// Cells the grid may always take, however few the points: enough for a level's water at
    /// the cell size it asks for.
    static constexpr int kLevelCells = 1 << 16;
    /// The number of pairs found (each counted once).
    int pairCount() const { return pairCount_; }

    /// The runs of sorted slots [first, last) whose cells meet the box [lo, hi]; one run per row
    /// of cells. `fn(first, last)` is called for each.
    template <class Fn>
    void forEachRunInBox(Vec2 lo, Vec2 hi, Fn&& fn) const {
        if (count_ == 0) return;
        const int x0 = clampX(cellX(lo.x)), x1 = clampX(cellX(hi.x));
        const int y0 = clampY(cellY(lo.y)), y1 = clampY(cellY(hi.y));
        if (hi.x < origin_.x || hi.y < origin_.y || x0 > x1 || y0 > y1) return;
        if (lo.x > origin_.x + cell_ * width_ || lo.y > origin_.y + cell_ * height_) return;
        for (int y = y0; y <= y1; ++y) {
            const int first = cellStart_[y * width_ + x0];
            const int last = cellStart_[y * width_ + x1 + 1];
            if (first < last) fn(first, last);
        }
    }

    float cellSize() const { return cell_; }
    /// Bytes held by the grid's arrays.
    size_t bytesHeld() const;

  private:
    // A share of the shared pair search: the pairs of the cells that start in one chunk of slots.
    struct ChunkPairs {
        std::vector<int> first, second;
        int count = 0;
        int offset = 0;     // where its pairs start in the joined list
        int slotBegin = 0;  // the slots of its cells: [slotBegin, slotEnd)
        int slotEnd = 0;
    };
    // The smallest and largest point of a chunk, and whether it holds a NaN.
    struct PointBounds {
        Vec2 lo, hi;
        bool nan;
    };
    // The shared sort's bands of cells, each run through one chunk of its own loop.
    static constexpr int kBands = 64;
    static constexpr int kBandIndices = 64;
    // Sets the cells over [lo, hi] for `points` points; returns the number of cells.
    size_t layOut(size_t points, float cellSize, Vec2 lo, Vec2 hi);
    // The cell a point falls in (clamped to the grid; NaN in cell 0), from copies of the grid's
    // fields, so that a loop that writes ints need not read them again.
    struct CellLookup {
        Vec2 origin;
        float inv, lastX, lastY;
        int width;
        int operator()(Vec2 p) const;
    };
    CellLookup lookup() const;
    // Appends the pairs of the cell whose slots are [first, last) to a and b from `used` on
    // (growing them as needed); returns the new count.
    int cellPairs(const Vec2* pts, float r2, int reach, int first, int last, std::vector<int>& a,
                  std::vector<int>& b, int used) const;
    // Sets the pair count and the kPairSlack sink pairs after the last pair.
    void endPairs(int count);
    // The first slot of the first cell that starts at or after `slot`.
    int cellStartFrom(int slot) const;
    int cellX(float x) const { return toCell((x - origin_.x) * invCell_, width_); }
    int cellY(float y) const { return toCell((y - origin_.y) * invCell_, height_); }
    // Bounded while still a float, so a far or NaN coordinate never overflows the int (the
    // callers clamp -1 and n to the edge cells).
    static int toCell(float v, int n) {
        if (!(v >= 0.0f)) return -1;
        return v < static_cast<float>(n) ? static_cast<int>(v) : n;
    }
    int clampX(int x) const { return x < 0 ? 0 : (x >= width_ ? width_ - 1 : x); }
    int clampY(int y) const { return y < 0 ? 0 : (y >= height_ ? height_ - 1 : y); }

    Vec2 origin_{0, 0};
    float cell_ = 1;
    float invCell_ = 1;
    int width_ = 0;
    int height_ = 0;
    int count_ = 0;
    int pairCount_ = 0;
    std::vector<int> cellOf_;     // per built point
    std::vector<int> cellStart_;  // per cell, plus one past the end
    std::vector<int> order_;      // slot -> built point
    std::vector<int> first_;      // the lower slot of each pair
    std::vector<int> second_;     // the higher slot of each pair
    // Of the shared search.
    int chunkSize_ = 1;
    std::vector<ChunkPairs> chunks_;
    std::vector<int> cellPairBegin_;  // per cell that holds points: where its pairs begin in its
                                      // chunk's list
    std::vector<PairShare> shares_;
    int shareCount_ = 0;
    static constexpr int kSharesPerThread = 2;
    // Per chunk: the share that starts at it, or -1.
    std::array<int, RangeChunks::kMaxChunks> shareOf_ = [] {
        std::array<int, RangeChunks::kMaxChunks> none;
        none.fill(-1);
        return none;
    }();
    int mostPairs_ = 0;  // the most pairs the shared search has found
    // Of the shared sort.
    std::array<PointBounds, RangeChunks::kMaxChunks> bounds_{};
    std::vector<int> bandCount_;  // per chunk of points and band: its points, then where they go
    std::array<int, kBands + 1> bandBegin_{};  // where each band's points begin
    std::vector<int> bandPoint_;               // the points band by band, and their cells
    std::vector<int> bandPointCell_;
};

}  // namespace rv::fluid
