#pragma once
// The curve through a row of control points, measured by arc length. No scene objects here: the
// Spline component keeps one of these in world space.
#include <vector>

#include "platform/base/math.h"
#include "platform/spline/spline_control_point.h"

namespace rv {

/// What the curve looks like at one place along it.
struct SplineSample {
    Vec3 position{0, 0, 0};
    /// Unit direction of travel; zero where the curve has no direction (a single point).
    Vec3 tangent{0, 0, 0};
    /// Unit normal blended between the two neighbouring points' normals.
    Vec3 normal{0, 1, 0};
};

/// A place on the curve as a segment index and that segment's own parameter t in [0, 1].
struct SplineLocation {
    int segment = 0;
    float t = 0;
};

/// Cubic Bezier segments between consecutive control points: segment i runs from point i's
/// position, pulled by point i's `tangent2` and point i+1's `tangent`, to point i+1's position.
/// Distances are measured along the curve with a table built once per set of points.
class SplineCurve {
  public:
    /// Steps per segment in the length table. 32 measures even a segment with long, crossing
    /// handles to about one part in a million and re-measures a ten-point spline in about 10
    /// microseconds; more steps mostly give the distance look-up a closer first guess.
    static constexpr int kDefaultSamplesPerSegment = 32;

    SplineCurve() = default;
    explicit SplineCurve(std::vector<SplineControlPoint> points,
                         int samplesPerSegment = kDefaultSamplesPerSegment);

    /// Replaces the points and re-measures the curve.
    void setPoints(std::vector<SplineControlPoint> points);
    const std::vector<SplineControlPoint>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    /// One less than the point count (zero for fewer than two points).
    int segmentCount() const;
    int samplesPerSegment() const { return samplesPerSegment_; }

    /// Length along the curve from the first point to the last, in the points' units.
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    /// Distance along the curve at which segment i starts (length() for i = segmentCount()).
    float segmentStart(int segment) const;

    /// Where a distance from the start falls; distances outside [0, length()] are clamped.
    SplineLocation locateDistance(float distance) const;
    /// The same for a fraction of the whole length (0 = first point, 1 = last point).
    SplineLocation locatePercent(float percent) const { return locateDistance(percent * length()); }

    SplineSample sampleAt(SplineLocation where) const;
    SplineSample sampleAtDistance(float distance) const {
        return sampleAt(locateDistance(distance));
    }
    SplineSample sampleAtPercent(float percent) const { return sampleAt(locatePercent(percent)); }

    Vec3 positionAt(SplineLocation where) const;
    Vec3 tangentAt(SplineLocation where) const;
    Vec3 normalAt(SplineLocation where) const;

  private:
    void measure();

    std::vector<SplineControlPoint> points_;
    int samplesPerSegment_ = kDefaultSamplesPerSegment;
    // Distance from the start at every table sample: segment s, sample k sits at s * N + k.
    std::vector<float> cumulative_;
};

}  // namespace rv
