#include "platform/fluid/neighbour_grid.h"

#include <algorithm>
#include <cmath>

namespace rv::fluid {

namespace {
// A vector only ever grows, so once the fluid has reached its largest size no step allocates.
template <class T>
void sizeAtLeast(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
}
}  // namespace

void NeighbourGrid::build(std::span<const Vec2> points, float cellSize) {
    count_ = static_cast<int>(points.size());
    sizeAtLeast(cellOf_, points.size());
    sizeAtLeast(order_, points.size());
    if (count_ == 0) {
        width_ = height_ = 0;
        return;
    }
    Vec2 lo(points[0]), hi(points[0]);
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Far-flung particles must not make the grid huge: keep at most a few cells per point.
    const double maxCells = 4.0 * count_ + 1024.0;
    double cell = std::max(cellSize, 1e-6f);
    const double spanX = std::max(double(hi.x - lo.x), 0.0);
    const double spanY = std::max(double(hi.y - lo.y), 0.0);
    const double cells = (spanX / cell + 1) * (spanY / cell + 1);
    if (!(cells <= maxCells)) cell *= std::sqrt(cells / maxCells) * 1.01 + 1e-9;
    if (!std::isfinite(cell)) cell = 1e6;
    cell_ = static_cast<float>(cell);
    invCell_ = 1.0f / cell_;
    origin_ = lo;
    width_ = static_cast<int>(spanX / cell) + 1;
    height_ = static_cast<int>(spanY / cell) + 1;
    const size_t nCells = static_cast<size_t>(width_) * static_cast<size_t>(height_);

    sizeAtLeast(cellStart_, nCells + 1);
    std::fill(cellStart_.begin(), cellStart_.begin() + static_cast<long>(nCells + 1), 0);
    for (int i = 0; i < count_; ++i) {
        const int c = clampY(cellY(points[i].y)) * width_ + clampX(cellX(points[i].x));
        cellOf_[i] = c;
        ++cellStart_[c + 1];
    }
    for (size_t c = 0; c < nCells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    // Scatter using the start of each cell as a moving cursor, then shift the starts back.
    for (int i = 0; i < count_; ++i)
        order_[cellStart_[cellOf_[i]]++] = i;
    for (size_t c = nCells; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

void NeighbourGrid::findNeighbours(std::span<const Vec2> sorted, float radius, int padTo) {
    sizeAtLeast(start_, static_cast<size_t>(count_) + 1);
    // The worst case is every candidate of the cells around; grow before a particle whose worst
    // case would not fit, so the inner loop never checks. Once warm it always fits.
    padTo = std::max(1, padTo);
    const float r2 = radius * radius;
    const int reach = radius <= cell_ ? 1 : static_cast<int>(std::ceil(radius / cell_));
    const Vec2* pts = sorted.data();
    int used = 0;
    start_[0] = 0;
    for (int i = 0; i < count_; ++i) {
        const Vec2 p = pts[i];
        const int cx = cellX(p.x), cy = cellY(p.y);
        const int x0 = clampX(cx - reach), x1 = clampX(cx + reach);
        const int y0 = clampY(cy - reach), y1 = clampY(cy + reach);
        int candidates = 0;
        for (int y = y0; y <= y1; ++y)
            candidates += cellStart_[y * width_ + x1 + 1] - cellStart_[y * width_ + x0];
        const size_t worst = static_cast<size_t>(used + candidates + padTo);
        if (list_.size() < worst) list_.resize(std::max(list_.size() * 2, worst));
        int* out = list_.data();
        for (int y = y0; y <= y1; ++y) {
            const int first = cellStart_[y * width_ + x0];
            const int last = cellStart_[y * width_ + x1 + 1];
            int j = first;
            // Branch-free: write every candidate, keep those that are near.
            for (; j < last; ++j) {
                const float dx = p.x - pts[j].x, dy = p.y - pts[j].y;
                out[used] = j;
                used += (dx * dx + dy * dy < r2) & (j != i);
            }
        }
        while ((used - start_[i]) % padTo != 0)
            out[used++] = count_;
        start_[i + 1] = used;
    }
}

size_t NeighbourGrid::bytesHeld() const {
    return (cellOf_.capacity() + cellStart_.capacity() + order_.capacity() + start_.capacity() +
            list_.capacity()) *
           sizeof(int);
}

}  // namespace rv::fluid
