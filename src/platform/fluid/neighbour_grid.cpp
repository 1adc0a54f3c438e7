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
    count_ = static_cast<int>(points.size());
    sizeAtLeast(cellOf_, points.size());
    sizeAtLeast(order_, points.size());
    pairCount_ = 0;
    if (count_ == 0) {
        width_ = height_ = 0;
        return;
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

    // Counting sort. Counts go two places up, so that after the prefix sums cellStart_[c + 1]
    // is where cell c begins; the scatter moves it on to where c ends, which is where c + 1
    // begins: just what cellStart_[c + 1] should say.
    sizeAtLeast(cellStart_, nCells + 2);
    std::fill(cellStart_.begin(), cellStart_.begin() + static_cast<long>(nCells + 2), 0);
    const float lastX = static_cast<float>(width_ - 1), lastY = static_cast<float>(height_ - 1);
    const Vec2 o = origin_;
    const float inv = invCell_;
    const int w = width_;
    int* starts = cellStart_.data();
    for (int i = 0; i < count_; ++i) {
        const int c = clampedCell((points[i].y - o.y) * inv, lastY) * w +
                      clampedCell((points[i].x - o.x) * inv, lastX);
        cellOf_[i] = c;
        ++starts[c + 2];
    }
    for (size_t c = 2; c < nCells + 2; ++c)
        starts[c] += starts[c - 1];
    for (int i = 0; i < count_; ++i)
        order_[starts[cellOf_[i] + 1]++] = i;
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

void NeighbourGrid::findPairs(std::span<const Vec2> sorted, float radius) {
    // Half of the cells around: a cell meets itself, the cells to its right in its row and the
    // rows above across the whole reach; the other half finds it from the lower cells. Cells
    // are at least the radius wide unless the caller asks for more.
    const float r2 = radius * radius;
    const int reach = radius <= cell_ ? 1 : static_cast<int>(std::ceil(radius / cell_));
    const Vec2* pts = sorted.data();
    int used = 0;
    // Only the cells that hold points, in cell order: the slots run through them.
    for (int next = 0; next < count_;) {
        const int cell = cellOf_[order_[next]];
        const int cy = cell / width_, cx = cell - cy * width_;
        const int first = next;
        const int last = cellStart_[cell + 1];
        next = last;
        const int yEnd = std::min(cy + reach, height_ - 1);
        const int xa = std::max(cx - reach, 0), xb = std::min(cx + reach, width_ - 1);
        const int rowEnd = cellStart_[cy * width_ + xb + 1];
        int above = 0;
        for (int y = cy + 1; y <= yEnd; ++y)
            above += cellStart_[y * width_ + xb + 1] - cellStart_[y * width_ + xa];
        // The worst case is every candidate, plus a block's overhang; grow before a cell
        // whose worst case would not fit, so the inner loops never check. Once warm it
        // always fits.
        const size_t worst =
            static_cast<size_t>(used) +
            static_cast<size_t>(last - first) * static_cast<size_t>(rowEnd - first + above) +
            static_cast<size_t>(4 + kPairSlack);
        if (second_.size() < worst) {
            second_.resize(std::max(second_.size() * 2, worst));
            first_.resize(second_.size());
        }
        int* outA = first_.data();
        int* outB = second_.data();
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
    }
    pairCount_ = used;
    sizeAtLeast(first_, static_cast<size_t>(used) + kPairSlack);
    sizeAtLeast(second_, static_cast<size_t>(used) + kPairSlack);
    for (int k = 0; k < kPairSlack; ++k) {
        first_[used + k] = count_;
        second_[used + k] = count_ + 1;
    }
}

size_t NeighbourGrid::bytesHeld() const {
    return (cellOf_.capacity() + cellStart_.capacity() + order_.capacity() + first_.capacity() +
            second_.capacity()) *
           sizeof(int);
}

}  // namespace rv::fluid
