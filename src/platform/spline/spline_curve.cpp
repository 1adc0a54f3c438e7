#include "platform/spline/spline_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/spline/bezier.h"

namespace rv {
namespace {

struct SegmentControls {
    Vec3 p0, p1, p2, p3;
};

SegmentControls controlsOf(const std::vector<SplineControlPoint>& points, int segment) {
    const SplineControlPoint& a = points[static_cast<size_t>(segment)];
    const SplineControlPoint& b = points[static_cast<size_t>(segment) + 1];
    return {a.position, a.tangent2, b.tangent, b.position};
}

// Below this (relative to the segment's size) a vector is taken to have no direction.
constexpr float kDirectionEpsilon = 1e-6f;

// Arc length of one segment between parameters a and b by three-point Gauss-Legendre. Over a
// table step this is far closer than the chord, which falls short wherever the speed changes
// fast (long handles).
float arcLength(const SegmentControls& c, float a, float b) {
    const float nodes[3] = {-0.7745966692f, 0.0f, 0.7745966692f};
    const float weights[3] = {5.0f / 9.0f, 8.0f / 9.0f, 5.0f / 9.0f};
    const float mid = 0.5f * (a + b), half = 0.5f * (b - a);
    float sum = 0;
    for (int g = 0; g < 3; ++g)
        sum += weights[g] *
               glm::length(bezierDerivative(c.p0, c.p1, c.p2, c.p3, mid + half * nodes[g]));
    return half * sum;
}

Vec3 unitOrZero(Vec3 v, float minLength) {
    const float len = glm::length(v);
    return len > minLength ? v / len : Vec3(0, 0, 0);
}

}  // namespace

SplineCurve::SplineCurve(std::vector<SplineControlPoint> points, int samplesPerSegment)
    : samplesPerSegment_(std::max(1, samplesPerSegment)) {
    setPoints(std::move(points));
}

void SplineCurve::setPoints(std::vector<SplineControlPoint> points) {
    points_ = std::move(points);
    measure();
}

int SplineCurve::segmentCount() const {
    return std::max(0, pointCount() - 1);
}

void SplineCurve::measure() {
    cumulative_.clear();
    const int segments = segmentCount();
    if (segments == 0) return;
    const int n = samplesPerSegment_;
    cumulative_.reserve(static_cast<size_t>(segments * n + 1));
    cumulative_.push_back(0.0f);
    const float h = 1.0f / static_cast<float>(n);
    // Summed in double: a long spline adds thousands of short steps.
    double total = 0;
    for (int s = 0; s < segments; ++s) {
        const SegmentControls c = controlsOf(points_, s);
        for (int k = 0; k < n; ++k) {
            const float t0 = static_cast<float>(k) * h;
            total += static_cast<double>(arcLength(c, t0, t0 + h));
            cumulative_.push_back(static_cast<float>(total));
        }
    }
}

float SplineCurve::segmentStart(int segment) const {
    if (cumulative_.empty()) return 0.0f;
    segment = std::clamp(segment, 0, segmentCount());
    return cumulative_[static_cast<size_t>(segment * samplesPerSegment_)];
}

SplineLocation SplineCurve::locateDistance(float distance) const {
    const int segments = segmentCount();
    if (segments == 0 || !(distance > 0.0f)) return {0, 0.0f};  // NaN lands at the start too
    if (distance >= length()) return {segments - 1, 1.0f};

    // First sample strictly beyond the distance; the one before it is at or below.
    const auto above = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    const size_t hi = static_cast<size_t>(above - cumulative_.begin());
    const size_t lo = hi - 1;
    const float span = cumulative_[hi] - cumulative_[lo];
    const float frac = span > 0.0f ? (distance - cumulative_[lo]) / span : 0.0f;

    const int n = samplesPerSegment_;
    const int segment = std::min(static_cast<int>(lo) / n, segments - 1);
    const float h = 1.0f / static_cast<float>(n);
    const float tLo = static_cast<float>(static_cast<int>(lo) - segment * n) * h;
    const float tHi = std::min(1.0f, tLo + h);
    // Linear inside the step is off where the speed changes within it; two Newton steps on the
    // integrated length bring the point onto the asked distance.
    const SegmentControls c = controlsOf(points_, segment);
    float t = tLo + frac * h;
    for (int i = 0; i < 2; ++i) {
        const float speed = glm::length(bezierDerivative(c.p0, c.p1, c.p2, c.p3, t));
        if (!(speed > 0.0f)) break;
        const float error = cumulative_[lo] + arcLength(c, tLo, t) - distance;
        t = std::clamp(t - error / speed, tLo, tHi);
    }
    return {segment, t};
}

Vec3 SplineCurve::positionAt(SplineLocation where) const {
    if (points_.empty()) return Vec3(0, 0, 0);
    if (segmentCount() == 0) return points_.front().position;
    const int s = std::clamp(where.segment, 0, segmentCount() - 1);
    const SegmentControls c = controlsOf(points_, s);
    return bezierPoint(c.p0, c.p1, c.p2, c.p3, std::clamp(where.t, 0.0f, 1.0f));
}

Vec3 SplineCurve::tangentAt(SplineLocation where) const {
    if (segmentCount() == 0) return Vec3(0, 0, 0);
    const int s = std::clamp(where.segment, 0, segmentCount() - 1);
    const float t = std::clamp(where.t, 0.0f, 1.0f);
    const SegmentControls c = controlsOf(points_, s);
    const float size =
        glm::length(c.p1 - c.p0) + glm::length(c.p2 - c.p1) + glm::length(c.p3 - c.p2);
    const float eps = kDirectionEpsilon * size;
    if (Vec3 d = unitOrZero(bezierDerivative(c.p0, c.p1, c.p2, c.p3, t), eps); d != Vec3(0, 0, 0))
        return d;
    // A handle sitting on its own point makes the derivative vanish at that end; the curve still
    // leaves toward the next control point that differs, so take that direction.
    const Vec3 nearStart[] = {c.p1 - c.p0, c.p2 - c.p0, c.p3 - c.p0};
    const Vec3 nearEnd[] = {c.p3 - c.p2, c.p3 - c.p1, c.p3 - c.p0};
    for (const Vec3& v : t < 0.5f ? nearStart : nearEnd)
        if (Vec3 d = unitOrZero(v, eps); d != Vec3(0, 0, 0)) return d;
    return Vec3(0, 0, 0);
}

Vec3 SplineCurve::normalAt(SplineLocation where) const {
    const Vec3 up(0, 1, 0);
    if (points_.empty()) return up;
    if (segmentCount() == 0) {
        const Vec3 n = unitOrZero(points_.front().normal, 0.0f);
        return n != Vec3(0, 0, 0) ? n : up;
    }
    const int s = std::clamp(where.segment, 0, segmentCount() - 1);
    const float t = std::clamp(where.t, 0.0f, 1.0f);
    const Vec3 a = unitOrZero(points_[static_cast<size_t>(s)].normal, 0.0f);
    const Vec3 b = unitOrZero(points_[static_cast<size_t>(s) + 1].normal, 0.0f);
    // Opposite normals blend through zero half-way; keep the nearer point's normal there.
    for (const Vec3& n : {glm::mix(a, b, t), t < 0.5f ? a : b, t < 0.5f ? b : a})
        if (Vec3 u = unitOrZero(n, 1e-6f); u != Vec3(0, 0, 0)) return u;
    return up;
}

SplineSample SplineCurve::sampleAt(SplineLocation where) const {
    return {positionAt(where), tangentAt(where), normalAt(where)};
}

}  // namespace rv
