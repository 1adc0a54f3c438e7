#include "platform/fluid/neighbour_grid.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv::fluid {

namespace {
// A vector only ever grows, so once the fluid has reached its largest size no step allocates.
template <class T>
void sizeAtLeast(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
}

// The cell coordinate of offset `v` (in cells) clamped to [0, last]; NaN lands in cell 0.
int clampedCell(float v, float last) {
    v = v > 0.0f ? v : 0.0f;
    return static_cast<int>(v < last ? v : last);
}
}  // namespace

void NeighbourGrid::build(std::span<const Vec2> points, float cellSize) {
    Vec2 lo(0.0f), hi(0.0f);
    if (!points.empty()) {
        lo = hi = points[0];
        for (const Vec2& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    build(points, cellSize, lo, hi);
}

void NeighbourGrid::build(std::span<const Vec2> points, float cellSize, Vec2 lo, Vec2 hi) {
    const size_t nCells = layOut(points.size(), cellSize, lo, hi);
    if (count_ == 0) return;
    // Counting sort. Counts go two places up, so that after the prefix sums cellStart_[c + 1]
    // is where cell c begins; the scatter moves it on to where c ends, which is where c + 1
    // begins: just what cellStart_[c + 1] should say.
    std::fill(cellStart_.begin(), cellStart_.begin() + static_cast<long>(nCells + 2), 0);
    int* starts = cellStart_.data();
    const CellLookup cellAt = lookup();
    for (int i = 0; i < count_; ++i) {
        const int c = cellAt(points[i]);
        cellOf_[i] = c;
        ++starts[c + 2];
    }
    for (size_t c = 2; c < nCells + 2; ++c)
        starts[c] += starts[c - 1];
    for (int i = 0; i < count_; ++i)
        order_[starts[cellOf_[i] + 1]++] = i;
}

size_t NeighbourGrid::layOut(size_t points, float cellSize, Vec2 lo, Vec2 hi) {
    count_ = static_cast<int>(points);
    sizeAtLeast(cellOf_, points);
    sizeAtLeast(order_, points);
    pairCount_ = 0;
    if (count_ == 0) {
        width_ = height_ = 0;
        return 0;
    }
    // Far-flung particles must not make the grid huge: keep at most a few cells per point, or
    // a level's worth (the solver takes out water that leaves the level) when that is more.
    // Empty cells cost little: a clear and a prefix sum, and the pair search skips them.
    const double maxCells = std::max(4.0 * count_ + 1024.0, double(kLevelCells));
    double cell = std::max(cellSize, 1e-6f);
    // A NaN or infinite extent (a particle gone wild) makes one cell across; the cell
    // lookups put such points at the edge.
    auto extent = [](double span) { return span > 0.0 && std::isfinite(span) ? span : 0.0; };
    const double spanX = extent(double(hi.x) - double(lo.x));
    const double spanY = extent(double(hi.y) - double(lo.y));
    const double cells = (spanX / cell + 1) * (spanY / cell + 1);
    if (!(cells <= maxCells)) cell *= std::sqrt(cells / maxCells) * 1.01 + 1e-9;
    if (!std::isfinite(cell)) cell = 1e6;
    cell_ = static_cast<float>(cell);
    invCell_ = 1.0f / cell_;
    origin_ = lo;
    width_ = static_cast<int>(spanX / cell) + 1;
    height_ = static_cast<int>(spanY / cell) + 1;
    const size_t nCells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    sizeAtLeast(cellStart_, nCells + 2);
    return nCells;
}

NeighbourGrid::CellLookup NeighbourGrid::lookup() const {
    return {origin_, invCell_, static_cast<float>(width_ - 1), static_cast<float>(height_ - 1),
            width_};
}

inline int NeighbourGrid::CellLookup::operator()(Vec2 p) const {
    return clampedCell((p.y - origin.y) * inv, lastY) * width +
           clampedCell((p.x - origin.x) * inv, lastX);
}

void NeighbourGrid::build(std::span<const Vec2> points, float cellSize, RangeRunner& runner) {
    const int n = static_cast<int>(points.size());
    if (!runner.spreads(n)) {
        build(points, cellSize);
        return;
    }
    // 1. The bounds, chunk by chunk. The smallest and largest value do not depend on the order
    // they are looked at in, as long as none is NaN: when one is, the bounds are taken in order
    // on this thread, as the serial build takes them.
    const RangeChunks chunks = RangeChunks::of(n);
    auto bounds = [&](int b, int e) {
        PointBounds out{points[b], points[b], false};
        for (int i = b; i < e; ++i) {
            const Vec2 p = points[i];
            out.nan = out.nan || p.x != p.x || p.y != p.y;
            out.lo = glm::min(out.lo, p);
            out.hi = glm::max(out.hi, p);
        }
        return out;
    };
    const PointBounds all = reduceRange(
        &runner, n, std::span<PointBounds>(bounds_), PointBounds{points[0], points[0], false},
        bounds, [](PointBounds total, const PointBounds& part) {
            return PointBounds{glm::min(total.lo, part.lo), glm::max(total.hi, part.hi),
                               total.nan || part.nan};
        });
    if (all.nan) {
        build(points, cellSize);
        return;
    }
    const size_t nCells = layOut(points.size(), cellSize, all.lo, all.hi);

    // 2. A counting sort in two rounds: first the points go into bands of whole cells (a fixed
    // number of runs of cells, in cell order), each chunk of points into each band in the
    // points' order; then each band sorts its own points into its cells. Within a cell the
    // points stay in their order, so the slots come out as the serial sort makes them.
    // A band is a power of two of cells, at most kBands bands in all.
    int shift = 0;
    while ((nCells >> shift) >= static_cast<size_t>(kBands))
        ++shift;
    const int bands = static_cast<int>((nCells + (size_t{1} << shift) - 1) >> shift);
    const auto bandOf = [shift](int cell) { return cell >> shift; };
    auto bandCells = [&](int band) {
        return static_cast<int>(std::min(nCells, static_cast<size_t>(band) << shift));
    };
    const CellLookup cellAt = lookup();
    // Sized for the most bands at once, so the water spreading over more cells allocates nothing.
    sizeAtLeast(bandCount_, static_cast<size_t>(RangeChunks::kMaxChunks * kBands));
    sizeAtLeast(bandPoint_, points.size());
    sizeAtLeast(bandPointCell_, points.size());
    auto count = [&](int b, int e) {
        int* at = bandCount_.data() + static_cast<size_t>(chunks.chunkOf(b)) * bands;
        std::fill(at, at + bands, 0);
        for (int i = b; i < e; ++i) {
            const int c = cellAt(points[i]);
            cellOf_[i] = c;
            ++at[bandOf(c)];
        }
    };
    forRange(&runner, n, count);
    // Where each chunk's points of each band go: the bands in order, in each the chunks in order.
    int total = 0;
    for (int band = 0; band < bands; ++band) {
        bandBegin_[static_cast<size_t>(band)] = total;
        for (int k = 0; k < chunks.count; ++k) {
            int& at = bandCount_[static_cast<size_t>(k) * bands + band];
            const int here = at;
            at = total;
            total += here;
        }
    }
    bandBegin_[static_cast<size_t>(bands)] = total;
    auto deal = [&](int b, int e) {
        int* at = bandCount_.data() + static_cast<size_t>(chunks.chunkOf(b)) * bands;
        for (int i = b; i < e; ++i) {
            const int c = cellOf_[i];
            const int to = at[bandOf(c)]++;
            bandPoint_[static_cast<size_t>(to)] = i;
            bandPointCell_[static_cast<size_t>(to)] = c;
        }
    };
    forRange(&runner, n, deal);
    // Each band writes cellStart_ from one past its first cell to one past its last, the count
    // of a cell going one place up, where its start is kept while the points go in; at the end
    // each holds the start of the cell after it (the band before writes its first cell's).
    int* starts = cellStart_.data();
    auto sortBand = [&](int b, int e) {
        for (int band = b / kBandIndices; band * kBandIndices < e; ++band) {
            const int c0 = bandCells(band), c1 = bandCells(band + 1);
            const int p0 = bandBegin_[static_cast<size_t>(band)];
            const int p1 = bandBegin_[static_cast<size_t>(band) + 1];
            std::fill(starts + c0 + 1, starts + c1 + 1, 0);
            for (int k = p0; k < p1; ++k)
                ++starts[bandPointCell_[static_cast<size_t>(k)] + 1];
            int run = p0;
            for (int c = c0; c < c1; ++c) {
                const int here = starts[c + 1];
                starts[c + 1] = run;
                run += here;
            }
            for (int k = p0; k < p1; ++k)
                order_[starts[bandPointCell_[static_cast<size_t>(k)] + 1]++] =
                    bandPoint_[static_cast<size_t>(k)];
        }
    };
    forRange(&runner, bands * kBandIndices, sortBand);
    starts[0] = 0;
    starts[nCells + 1] = n;
}

namespace {

#if defined(__SSE2__)
// For each set of near lanes (a 4-bit mask), those lanes packed to the front, and their count.
struct LanePack {
    alignas(16) int lanes[16][4];
    int count[16];
};
constexpr LanePack makeLanePack() {
    LanePack t{};
    for (int mask = 0; mask < 16; ++mask) {
        int n = 0;
        for (int lane = 0; lane < 4; ++lane)
            if (mask & (1 << lane)) t.lanes[mask][n++] = lane;
        t.count[mask] = n;
    }
    return t;
}
constexpr LanePack kLanePack = makeLanePack();
#endif

// Appends (i, j) for every slot i of [first, last) and j of [j, end) nearer than sqrt(r2) to
// each other; returns the new count. The candidates go four at a time, each block loaded once
// for all the slots of the cell, and without a branch: every test writes four entries and keeps
// the near ones. May read up to three points past `end`.
inline int appendNear(const Vec2* pts, int first, int last, int j, int end, float r2, int* outA,
                      int* outB, int used) {
#if defined(__SSE2__)
    const __m128 radius2 = _mm_set1_ps(r2);
    const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
    for (; j < end; j += 4) {
        const __m128 p01 = _mm_loadu_ps(&pts[j].x), p23 = _mm_loadu_ps(&pts[j + 2].x);
        const __m128 x = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 y = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 inRun = _mm_castsi128_ps(_mm_cmplt_epi32(lanes, _mm_set1_epi32(end - j)));
        const __m128i js = _mm_set1_epi32(j);
        for (int i = first; i < last; ++i) {
            const __m128 dx = _mm_sub_ps(_mm_set1_ps(pts[i].x), x);
            const __m128 dy = _mm_sub_ps(_mm_set1_ps(pts[i].y), y);
            const __m128 near =
                _mm_cmplt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), radius2);
            const int mask = _mm_movemask_ps(_mm_and_ps(near, inRun));
            const __m128i packed =
                _mm_load_si128(reinterpret_cast<const __m128i*>(kLanePack.lanes[mask]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outB + used), _mm_add_epi32(js, packed));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outA + used), _mm_set1_epi32(i));
            used += kLanePack.count[mask];
        }
    }
#else
    for (; j < end; ++j)
        for (int i = first; i < last; ++i) {
            const float dx = pts[i].x - pts[j].x, dy = pts[i].y - pts[j].y;
            outA[used] = i;
            outB[used] = j;
            used += dx * dx + dy * dy < r2;
        }
#endif
    return used;
}

}  // namespace

int NeighbourGrid::cellPairs(const Vec2* pts, float r2, int reach, int first, int last,
                             std::vector<int>& a, std::vector<int>& b, int used) const {
    // Half of the cells around: a cell meets itself, the cells to its right in its row and the
    // rows above across the whole reach; the other half finds it from the lower cells.
    const int cell = cellOf_[order_[first]];
    const int cy = cell / width_, cx = cell - cy * width_;
    const int yEnd = std::min(cy + reach, height_ - 1);
    const int xa = std::max(cx - reach, 0), xb = std::min(cx + reach, width_ - 1);
    const int rowEnd = cellStart_[cy * width_ + xb + 1];
    int above = 0;
    for (int y = cy + 1; y <= yEnd; ++y)
        above += cellStart_[y * width_ + xb + 1] - cellStart_[y * width_ + xa];
    // The worst case is every candidate, plus a block's overhang; grow before a cell whose
    // worst case would not fit, so the inner loops never check. Once warm it always fits.
    const size_t worst =
        static_cast<size_t>(used) +
        static_cast<size_t>(last - first) * static_cast<size_t>(rowEnd - first + above) +
        static_cast<size_t>(4 + kPairSlack);
    if (b.size() < worst) {
        b.resize(std::max(b.size() * 2, worst));
        a.resize(b.size());
    }
    int* outA = a.data();
    int* outB = b.data();
    for (int i = first; i < last; ++i)
        for (int j = i + 1; j < last; ++j) {
            const float dx = pts[i].x - pts[j].x, dy = pts[i].y - pts[j].y;
            outA[used] = i;
            outB[used] = j;
            used += dx * dx + dy * dy < r2;
        }
    used = appendNear(pts, first, last, last, rowEnd, r2, outA, outB, used);
    for (int y = cy + 1; y <= yEnd; ++y)
        used = appendNear(pts, first, last, cellStart_[y * width_ + xa],
                          cellStart_[y * width_ + xb + 1], r2, outA, outB, used);
    return used;
}

namespace {
// Cells are at least the radius wide unless the caller asks for more.
int reachOf(float radius, float cell) {
    return radius <= cell ? 1 : static_cast<int>(std::ceil(radius / cell));
}
}  // namespace

void NeighbourGrid::findPairs(std::span<const Vec2> sorted, float radius) {
    const float r2 = radius * radius;
    const int reach = reachOf(radius, cell_);
    int used = 0;
    // Only the cells that hold points, in cell order: the slots run through them.
    for (int next = 0; next < count_;) {
        const int last = cellStart_[cellOf_[order_[next]] + 1];
        used = cellPairs(sorted.data(), r2, reach, next, last, first_, second_, used);
        next = last;
    }
    endPairs(used);
}

void NeighbourGrid::endPairs(int count) {
    pairCount_ = count;
    sizeAtLeast(first_, static_cast<size_t>(count) + kPairSlack);
    sizeAtLeast(second_, static_cast<size_t>(count) + kPairSlack);
    for (int k = 0; k < kPairSlack; ++k) {
        first_[static_cast<size_t>(count + k)] = count_;
        second_[static_cast<size_t>(count + k)] = count_ + 1;
    }
}

int NeighbourGrid::cellStartFrom(int slot) const {
    if (slot >= count_) return count_;
    if (slot == 0) return 0;
    const int cell = cellOf_[order_[slot]];
    return cellStart_[cell] == slot ? slot : cellStart_[cell + 1];
}

void NeighbourGrid::findPairs(std::span<const Vec2> sorted, float radius, RangeRunner& runner) {
    const float r2 = radius * radius;
    const int reach = reachOf(radius, cell_);
    const RangeChunks chunks = RangeChunks::of(count_);
    chunkSize_ = chunks.size;
    if (chunks_.size() < static_cast<size_t>(RangeChunks::kMaxChunks))
        chunks_.resize(RangeChunks::kMaxChunks);
    const size_t nCells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    sizeAtLeast(cellPairBegin_, nCells);
    const Vec2* pts = sorted.data();
    // Room in every chunk's list for twice an even share of the most pairs found so far: the
    // water moves between chunks from one step to the next, and a warm step must not allocate.
    const size_t room = 2 * static_cast<size_t>(mostPairs_ / std::max(1, chunks.count)) + 256;
    for (int k = 0; k < chunks.count; ++k) {
        ChunkPairs& c = chunks_[static_cast<size_t>(k)];
        if (c.second.size() < room) {
            c.first.resize(room);
            c.second.resize(room);
        }
    }

    // 1. Each chunk finds the pairs of the cells that start in it, into its own list.
    auto search = [&](int b, int e) {
        ChunkPairs& c = chunks_[static_cast<size_t>(chunks.chunkOf(b))];
        int used = 0;
        int next = cellStartFrom(b);
        c.slotBegin = next;
        while (next < e) {
            const int cell = cellOf_[order_[next]];
            const int last = cellStart_[cell + 1];
            cellPairBegin_[cell] = used;
            used = cellPairs(pts, r2, reach, next, last, c.first, c.second, used);
            next = last;
        }
        c.slotEnd = next;
        c.count = used;
    };
    forRange(&runner, count_, search);
    int total = 0;
    for (int k = 0; k < chunks.count; ++k) {
        chunks_[static_cast<size_t>(k)].offset = total;
        total += chunks_[static_cast<size_t>(k)].count;
    }
    mostPairs_ = std::max(mostPairs_, total);
    endPairs(total);

    // 2. The lists joined in chunk order.
    auto join = [&](int b, int) {
        const ChunkPairs& c = chunks_[static_cast<size_t>(chunks.chunkOf(b))];
        std::copy(c.first.begin(), c.first.begin() + c.count, first_.begin() + c.offset);
        std::copy(c.second.begin(), c.second.begin() + c.count, second_.begin() + c.offset);
    };
    forRange(&runner, count_, join);

    // 3. The shares: a few chunks' slots each, their own pairs, and before them the pairs of
    // the cells whose reach (up a row, and right) comes into the share's first cell or past it.
    // Those are scanned by two shares, so fewer, larger shares waste less; a couple a thread
    // still even out the threads. A share's work goes with its pairs, so the shares are cut
    // where the pairs found so far reach an even part of all of them, not by slots: the water
    // at the surface and in a splash has fewer pairs a slot than deep down.
    if (shares_.size() < static_cast<size_t>(RangeChunks::kMaxChunks))
        shares_.resize(RangeChunks::kMaxChunks);
    shareOf_.fill(-1);
    const int wanted = std::min(chunks.count, kSharesPerThread * std::max(1, runner.threads()));
    shareCount_ = 0;
    for (int first = 0; first < chunks.count; ++shareCount_) {
        const int k = shareCount_;
        const int64_t target = static_cast<int64_t>(total) * (k + 1) / wanted;
        int end = first + 1;
        while (end < chunks.count && chunks_[static_cast<size_t>(end)].offset < target)
            ++end;
        if (k + 1 == wanted) end = chunks.count;
        const ChunkPairs& c = chunks_[static_cast<size_t>(first)];
        const ChunkPairs& last = chunks_[static_cast<size_t>(end - 1)];
        shareOf_[static_cast<size_t>(first)] = k;
        first = end;
        PairShare& share = shares_[static_cast<size_t>(k)];
        share.slotBegin = c.slotBegin;
        share.slotEnd = last.slotEnd;
        share.ownBegin = c.offset;
        share.pairEnd = last.offset + last.count;
        share.pairBegin = share.ownBegin;
        if (share.slotBegin >= share.slotEnd) continue;
        const int cell = cellOf_[order_[share.slotBegin]];
        const int cy = cell / width_, cx = cell - cy * width_;
        const int lowest = cy >= reach ? (cy - reach) * width_ + std::max(cx - reach, 0) : 0;
        // The first cell from there on that holds points, and where its pairs begin.
        const int slot = cellStart_[lowest];
        const int from = cellOf_[order_[slot]];
        share.pairBegin =
            cellPairBegin_[from] + chunks_[static_cast<size_t>(slot / chunkSize_)].offset;
    }
}

size_t NeighbourGrid::bytesHeld() const {
    size_t ints = cellOf_.capacity() + cellStart_.capacity() + order_.capacity() +
                  first_.capacity() + second_.capacity() + cellPairBegin_.capacity() +
                  shares_.capacity() * (sizeof(PairShare) / sizeof(int)) + bandCount_.capacity() +
                  bandPoint_.capacity() + bandPointCell_.capacity();
    for (const ChunkPairs& c : chunks_)
        ints += c.first.capacity() + c.second.capacity();
    return ints * sizeof(int);
}

}  // namespace rv::fluid
