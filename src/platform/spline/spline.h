#pragma once
// A spline placed in the scene: control points kept in the object's own space and handed out in
// world space, with the world-space curve measured on demand.
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/spline/spline_control_point.h"
#include "platform/spline/spline_curve.h"

namespace rv {

/// Moving, turning or scaling the object (or a parent) carries the curve with it. Reads and
/// writes below are in world space; an index out of range is a warning and changes nothing.
class Spline : public Component {
  public:
    /// The control points in this object's local space, in curve order. Authored in scene files;
    /// at run time prefer the world-space calls (direct edits are picked up all the same).
    std::vector<SplineControlPoint> localPoints;
    /// When set, the handles of every point are laid out on creation for a smooth curve through
    /// the points (a third of the way to each neighbour), so content need not author them.
    bool smoothTangents = false;

    /// Lays out every point's handles for a smooth curve through the points.
    void layOutSmoothTangents();

    int pointCount() const { return static_cast<int>(localPoints.size()); }

    /// Point i in world space, as a copy; a default point (and a warning) when i is out of range.
    SplineControlPoint getPoint(int i) const;
    /// World position of point i; the origin (and a warning) when i is out of range.
    Vec3 getPointPosition(int i) const;
    /// Every point in world space, as a fresh vector that the spline does not watch.
    std::vector<SplineControlPoint> getPoints() const;
    /// Adopts the given world-space points as the whole spline (the count may change).
    void setPoints(const std::vector<SplineControlPoint>& worldPoints);
    /// Replaces point i (position, handles, normal, size, colour) with a world-space point.
    void setPoint(int i, const SplineControlPoint& worldPoint);

    /// Length along the curve in world units, from the first point to the last.
    float length() const { return worldCurve().length(); }
    /// Percent is the fraction of the whole length (0..1, clamped); distance is in world units
    /// from the first point (clamped to the length).
    SplineSample sampleAtPercent(float percent) const;
    SplineSample sampleAtDistance(float distance) const;
    Vec3 positionAtPercent(float percent) const { return sampleAtPercent(percent).position; }
    /// Unit direction of travel in world space.
    Vec3 tangentAtPercent(float percent) const { return sampleAtPercent(percent).tangent; }
    /// Unit normal in world space, blended between the neighbouring points' normals.
    Vec3 normalAtPercent(float percent) const { return sampleAtPercent(percent).normal; }

    /// The curve in world space, re-measured first if the points or the object's world pose
    /// changed since it was last measured.
    const SplineCurve& worldCurve() const;

  protected:
    void onCreate() override {
        if (smoothTangents) layOutSmoothTangents();
    }

  private:
    bool checkIndex(int i, const char* action) const;

    // The world curve and what it was measured from.
    mutable SplineCurve worldCurve_;
    mutable std::vector<SplineControlPoint> measuredLocal_;
    mutable Mat4 measuredMatrix_{1.0f};
    mutable bool measured_ = false;
};

}  // namespace rv
