/*
 * Checks the length and the sampling of a curve made of cubic Bezier segments against shapes whose
 * answers are known: straight lines, circles and a finely subdivided reference. Curves are built
 * from control points, mostly those of the shared fixtures, and then asked for a position, tangent
 * and normal by distance or by percent of the length. The later tests turn to input with no
 * natural answer, such as NaN, zero derivatives, cancelling normals and coincident points, where
 * results must stay finite and directions keep unit length.
 */
#include "platform/spline/spline_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "spline_fixtures.h"

namespace rv {
namespace {
using namespace testing;  // the shared curves of spline_fixtures.h

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Length of one segment by brute force in double precision, independent of the curve's table.
double referenceLength(const SplineControlPoint& a, const SplineControlPoint& b) {
    // The handles are absolute positions, not offsets: a segment leaves its first point towards
    // tangent2 and reaches its second from tangent.
    const glm::dvec3 p0(a.position), p1(a.tangent2), p2(b.tangent), p3(b.position);
    const int n = 100000;
    double total = 0;
    glm::dvec3 prev = p0;
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / n, u = 1 - t;
        const glm::dvec3 p =
            u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        // Chords never exceed the curve they span, so the sum approaches the length from below;
        // with 100000 of them, doubles keep the rounding from piling up.
        total += glm::length(p - prev);
        prev = p;
    }
    return total;
}

TEST(SplineCurveLength, StraightLinesMeasureTheirChord) {
    struct Case {
        const char* name;
        std::vector<SplineControlPoint> points;
        float expected;
    };
    // Each expected length is the distance between the end points, as the points in between never
    // turn back: from 8 to -9 gives 17, and (0,3,4) lies 5 from the origin.
    const Case cases[] = {
        {"two points", straightGround({5, -5}), 10},
        {"several uneven points", straightGround({8, 7, 2, -0.5f, -9}), 17},
        // Handles on their own points: same line, different speed along it.
        {"handles on the points",
         {point({0, 0, 0}, {0, 0, 0}, {0, 0, 0}), point({0, 3, 4}, {0, 3, 4}, {0, 3, 4})},
         5},
        // Handles bunched at the start: very uneven speed, same length.
        {"bunched handles",
         {point({0, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}), point({6, 0, 0}, {0.2f, 0, 0}, {6, 0, 0})},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SplineCurve curve(c.points);
        EXPECT_NEAR(curve.length(), c.expected, c.expected * 1e-5f);
        EXPECT_FLOAT_EQ(curve.segmentStart(0), 0.0f);
        // segmentStart also accepts the segment count itself, one past the last segment, and then
        // gives the whole length.
        EXPECT_FLOAT_EQ(curve.segmentStart(curve.segmentCount()), curve.length());
    }
}

TEST(SplineCurveLength, QuarterAndFullCirclesMatchTheirArc) {
    for (float r : {0.5f, 1.0f, 7.0f}) {
        SCOPED_TRACE(r);
        const SplineCurve quarter(quarterCircle(r));
        // A cubic Bezier can only approximate a circle, so the tolerance is 0.1 % of the arc,
        // looser than for straight lines.
        EXPECT_NEAR(quarter.length(), kPi / 2 * r, kPi / 2 * r * 1e-3f);

        // Four quarters chained round the centre.
        std::vector<SplineControlPoint> full;
        for (int q = 0; q < 4; ++q) {
            const Quat turn = quatAngleAxis(90.0f * static_cast<float>(q), Vec3(0, 0, 1));
            const auto arc = quarterCircle(r);
            // Only the first point of each quarter is taken: turned by 90 degrees more, it lies
            // where the quarter before it ends and also supplies that quarter's incoming handle.
            // The normal is left unturned, since lengths do not depend on it.
            SplineControlPoint p = arc[0];
            p.position = turn * p.position;
            p.tangent = turn * p.tangent;
            p.tangent2 = turn * p.tangent2;
            full.push_back(p);
        }
        // Repeating the first point closes the ring: five points make four segments.
        full.push_back(full.front());
        const SplineCurve circle(full);
        EXPECT_EQ(circle.segmentCount(), 4);
        EXPECT_NEAR(circle.length(), 2 * kPi * r, 2 * kPi * r * 1e-3f);
        // Segment 2 starts after two quarters, half the circumference.
        EXPECT_NEAR(circle.segmentStart(2), kPi * r, kPi * r * 1e-3f);
    }
}

TEST(SplineCurveLength, TableAgreesWithFineSubdivision) {
    // An S-shaped segment with long, crossing handles: a hard case for a coarse table.
    const std::vector<SplineControlPoint> pts = {point({0, 0, 0}, {0, 0, 0}, {9, 6, 1}),
                                                 point({4, 0, 0}, {-5, 4, -1}, {4, 0, 0})};
    const double expected = referenceLength(pts[0], pts[1]);
    EXPECT_NEAR(SplineCurve(pts).length(), expected, expected * 1e-5);
    // Even a coarse table stays close, since each step is integrated rather than a chord.
    EXPECT_NEAR(SplineCurve(pts, 8).length(), expected, expected * 1e-3);
}

TEST(SplineCurveEvaluation, PercentAndDistanceFollowArcLengthNotParameter) {
    // The bunched handles make the parameter t race through the start and crawl at the end, so
    // a quarter of t is nowhere near a quarter of the length.
    const SplineCurve curve(
        {point({0, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}), point({6, 0, 0}, {0.2f, 0, 0}, {6, 0, 0})});
    for (float percent : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(percent);
        // At a quarter of the length x must be 1.5, while the plain parameter t = 0.25 would give
        // only about 0.16.
        expectNear(curve.sampleAtPercent(percent).position, Vec3(6 * percent, 0, 0), 1e-4f);
        expectNear(curve.sampleAtDistance(6 * percent).position, Vec3(6 * percent, 0, 0), 1e-4f);
    }
}

TEST(SplineCurveEvaluation, QuarterCircleSamplesSitOnTheArc) {
    const float r = 3;
    const SplineCurve curve(quarterCircle(r));
    for (float percent : {0.0f, 0.2f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(percent);
        const SplineSample s = curve.sampleAtPercent(percent);
        // Equal shares of the length are equal shares of the 90 degrees, so 0.5 must land at 45.
        const float angle = percent * kPi / 2;
        // The Bezier strays from the true circle by under 0.03 % of the radius.
        expectNear(s.position, r * Vec3(std::cos(angle), std::sin(angle), 0), 2e-3f * r);
        expectNear(s.tangent, Vec3(-std::sin(angle), std::cos(angle), 0), 2e-3f);
        EXPECT_NEAR(glm::length(s.tangent), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(s.normal), 1.0f, 1e-5f);
    }
    // Mid-way the blend of the two outward normals is outward again.
    expectNear(curve.sampleAtPercent(0.5f).normal, glm::normalize(Vec3(1, 1, 0)), 1e-4f);
    // At the ends there is no blending: the normal is that of the control point itself.
    expectNear(curve.sampleAtPercent(0).normal, Vec3(1, 0, 0), 1e-6f);
    expectNear(curve.sampleAtPercent(1).normal, Vec3(0, 1, 0), 1e-6f);
}

TEST(SplineCurveEvaluation, OutOfRangeInputsClampToTheEnds) {
    // The curve runs from x = 5 down to x = -5, so its length is 10 and its direction is -x
    // throughout.
    const SplineCurve curve(straightGround({5, 0, -5}));
    struct Case {
        float distance;
        Vec3 expected;
    };
    // Infinity goes to the end like other large distances. NaN compares false with every number,
    // so an ordinary comparison does not place it; it is expected at the start.
    const Case cases[] = {{-3, {5, 0, 0}},
                          {0, {5, 0, 0}},
                          {10, {-5, 0, 0}},
                          {25, {-5, 0, 0}},
                          {std::numeric_limits<float>::infinity(), {-5, 0, 0}},
                          {std::numeric_limits<float>::quiet_NaN(), {5, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const SplineSample s = curve.sampleAtDistance(c.distance);
        expectNear(s.position, c.expected, 1e-5f);
        expectNear(s.tangent, Vec3(-1, 0, 0), 1e-6f);
    }
    expectNear(curve.sampleAtPercent(-1).position, Vec3(5, 0, 0), 1e-5f);
    expectNear(curve.sampleAtPercent(2).position, Vec3(-5, 0, 0), 1e-5f);
}

TEST(SplineCurveEvaluation, HandlesOnTheirPointsStillGiveADirectionAtTheEnds) {
    // With both handles on the points the derivative is zero at t = 0 and t = 1.
    const SplineCurve curve(
        {point({0, 0, 0}, {0, 0, 0}, {0, 0, 0}), point({0, 3, 4}, {0, 3, 4}, {0, 3, 4})});
    for (float percent : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(percent);
        // The direction has to come from the line itself: (0,3,4) divided by its length 5 is (0,
        // 0.6, 0.8).
        expectNear(curve.sampleAtPercent(percent).tangent, Vec3(0, 0.6f, 0.8f), 1e-5f);
    }
}

TEST(SplineCurveEvaluation, NormalsBlendAndStayUnitLength) {
    struct Case {
        const char* name;
        Vec3 a, b;
    };
    // Opposite normals cancel out half-way and zero normals have no direction, so simply blending
    // and normalising would divide by zero. The length 5 in the first case shows that input
    // normals need not be unit length.
    const Case cases[] = {{"perpendicular", {0, 1, 0}, {0, 0, 5}},
                          {"opposite", {0, 1, 0}, {0, -1, 0}},
                          {"one zero", {0, 0, 0}, {0, 2, 0}},
                          {"both zero", {0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pts = straightGround({2, -2});
        pts[0].normal = c.a;
        pts[1].normal = c.b;
        const SplineCurve curve(pts);
        for (float percent : {0.0f, 0.3f, 0.5f, 0.7f, 1.0f}) {
            const Vec3 n = curve.sampleAtPercent(percent).normal;
            // NaN is caught here first, so that a failure names the real cause instead of a wrong
            // length.
            ASSERT_TRUE(finite(n));
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f) << percent;
        }
    }
    // Perpendicular normals turn through 45 degrees half-way.
    auto pts = straightGround({2, -2});
    pts[1].normal = Vec3(0, 0, 1);
    expectNear(SplineCurve(pts).sampleAtPercent(0.5f).normal, glm::normalize(Vec3(0, 1, 1)), 1e-4f);
}

TEST(SplineCurveEvaluation, TooFewOrCoincidentPointsAreSafe) {
    const SplineCurve empty;
    // A curve without points still answers: length zero, and the origin as the position for a
    // sample.
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_EQ(empty.segmentCount(), 0);
    expectNear(empty.sampleAtPercent(0.5f).position, Vec3(0, 0, 0), 0);

    const SplineCurve single({point({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {0, 0, 2})});
    EXPECT_EQ(single.length(), 0.0f);
    // A single point is the answer for whatever distance is asked, exactly, hence the tolerance of
    // 0; its normal (0,0,2) is still brought to unit length.
    expectNear(single.sampleAtDistance(4).position, Vec3(1, 2, 3), 0);
    expectNear(single.sampleAtDistance(4).normal, Vec3(0, 0, 1), 1e-6f);

    const SplineCurve stacked(
        {point({1, 1, 1}, {1, 1, 1}, {1, 1, 1}), point({1, 1, 1}, {1, 1, 1}, {1, 1, 1})});
    // There is one segment here but it has no length, so turning a distance into a share of the
    // length would be 0 / 0.
    EXPECT_EQ(stacked.length(), 0.0f);
    for (float percent : {0.0f, 0.5f, 1.0f}) {
        const SplineSample s = stacked.sampleAtPercent(percent);
        EXPECT_TRUE(finite(s.position) && finite(s.tangent) && finite(s.normal));
        expectNear(s.position, Vec3(1, 1, 1), 0);
    }
}

TEST(SplineCurveEvaluation, ZeroLengthSegmentInTheMiddleIsSkippedOver) {
    // Points 1 and 2 coincide; distances just either side of the joint land on real segments.
    auto pts = straightGround({4, 0, 0, -4});
    // Both handles of the middle segment are put on the joint; one left elsewhere would pull the
    // segment out into a loop with a length of its own.
    pts[1].tangent2 = pts[1].position;
    pts[2].tangent = pts[2].position;
    const SplineCurve curve(pts);
    EXPECT_NEAR(curve.length(), 8.0f, 1e-4f);
    // From x = 4, a distance of 3.9 ends 0.1 before the joint and 4.1 ends 0.1 beyond it, on the
    // last segment.
    expectNear(curve.sampleAtDistance(3.9f).position, Vec3(0.1f, 0, 0), 1e-3f);
    expectNear(curve.sampleAtDistance(4.1f).position, Vec3(-0.1f, 0, 0), 1e-3f);
    expectNear(curve.sampleAtDistance(4.1f).tangent, Vec3(-1, 0, 0), 1e-5f);
}

}  // namespace
}  // namespace rv
