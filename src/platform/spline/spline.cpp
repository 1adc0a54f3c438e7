#include "platform/spline/spline.h"

#include <string>

#include "platform/base/log.h"
#include "platform/scene/transform.h"

namespace rv {
namespace {

// The local/world conversions of a whole point for one pose. Handles are positions, so they take
// the scale like the point does; the normal is a direction and only turns.
SplineControlPoint toWorld(const SplineControlPoint& p, const Mat4& m, const Quat& r) {
    SplineControlPoint w = p;
    w.position = Vec3(m * Vec4(p.position, 1.0f));
    w.tangent = Vec3(m * Vec4(p.tangent, 1.0f));
    w.tangent2 = Vec3(m * Vec4(p.tangent2, 1.0f));
    w.normal = r * p.normal;
    return w;
}

SplineControlPoint toLocal(const SplineControlPoint& p, const Transform& t) {
    // The same change of space, by the inverse pose.
    return toWorld(p, t.worldToLocal(), glm::inverse(t.rotation()));
}

}  // namespace

bool Spline::checkIndex(int i, const char* action) const {
    if (i >= 0 && i < pointCount()) return true;
    Log::warning(displayName() + ": point index " + std::to_string(i) + " is out of range (" +
                 std::to_string(pointCount()) + " points); nothing " + action);
    return false;
}

SplineControlPoint Spline::getPoint(int i) const {
    if (!checkIndex(i, "read")) return SplineControlPoint{};
    const Transform& t = transform();
    return toWorld(localPoints[static_cast<size_t>(i)], t.localToWorld(), t.rotation());
}

Vec3 Spline::getPointPosition(int i) const {
    if (!checkIndex(i, "read")) return Vec3(0, 0, 0);
    return transform().transformPoint(localPoints[static_cast<size_t>(i)].position);
}

std::vector<SplineControlPoint> Spline::getPoints() const {
    const Transform& t = transform();
    const Mat4 m = t.localToWorld();
    const Quat r = t.rotation();
    std::vector<SplineControlPoint> out;
    out.reserve(localPoints.size());
    for (const SplineControlPoint& p : localPoints)
        out.push_back(toWorld(p, m, r));
    return out;
}

void Spline::setPoints(const std::vector<SplineControlPoint>& worldPoints) {
    std::vector<SplineControlPoint> local;
    local.reserve(worldPoints.size());
    for (const SplineControlPoint& p : worldPoints)
        local.push_back(toLocal(p, transform()));
    localPoints = std::move(local);
}

void Spline::setPoint(int i, const SplineControlPoint& worldPoint) {
    if (!checkIndex(i, "changed")) return;
    localPoints[static_cast<size_t>(i)] = toLocal(worldPoint, transform());
}

SplineSample Spline::sampleAtPercent(float percent) const {
    return worldCurve().sampleAtPercent(percent);
}

SplineSample Spline::sampleAtDistance(float distance) const {
    return worldCurve().sampleAtDistance(distance);
}

const SplineCurve& Spline::worldCurve() const {
    // Comparing against what was measured (rather than counting edits) also catches edits made
    // straight to localPoints and moves of any parent.
    const Transform& t = transform();
    const Mat4 m = t.localToWorld();
    if (measured_ && m == measuredMatrix_ && localPoints == measuredLocal_) return worldCurve_;

    const Quat r = t.rotation();
    std::vector<SplineControlPoint> world;
    world.reserve(localPoints.size());
    for (const SplineControlPoint& p : localPoints)
        world.push_back(toWorld(p, m, r));
    // A Bezier segment mapped through an affine pose is the Bezier of the mapped control points,
    // so measuring the mapped points gives the exact world curve, non-uniform scale included.
    worldCurve_.setPoints(std::move(world));
    measuredLocal_ = localPoints;
    measuredMatrix_ = m;
    measured_ = true;
    return worldCurve_;
}

}  // namespace rv

namespace rv {

void Spline::layOutSmoothTangents() {
    const size_t n = localPoints.size();
    for (size_t i = 0; i < n; ++i) {
        SplineControlPoint& p = localPoints[i];
        const Vec3 prev = i > 0 ? localPoints[i - 1].position : p.position;
        const Vec3 next = i + 1 < n ? localPoints[i + 1].position : p.position;
        Vec3 dir = next - prev;
        const float len = glm::length(dir);
        dir = len > 0 ? dir / len : Vec3(0, 0, 0);
        p.tangent = p.position - dir * (glm::distance(p.position, prev) / 3.0f);
        p.tangent2 = p.position + dir * (glm::distance(next, p.position) / 3.0f);
    }
}

}  // namespace rv
