/*
 * Turns physics shapes and drag rules into flat polylines for the overlay to draw; nothing in the
 * world is changed. ColliderOutlines takes each active collider's world shape and drops its depth,
 * using a convex outline for boxes and circles with side lines for round shapes. DragLimitOutlines
 * walks the touch control's splines, numbering their points in one running count, and circles the
 * spot each movable point is held to. Both build their lists anew from the current state, so a
 * caller must ask again after anything moves.
 */
#include "editor/shape_outlines.h"

#include <algorithm>
#include <cmath>

#include "ground/touch_control.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_shape.h"
#include "platform/scene/scene_object.h"
#include "platform/spline/spline.h"

namespace {
constexpr rv::Color kSolid{0.1f, 0.95f, 1.0f, 0.9f};
constexpr rv::Color kTrigger{1.0f, 0.85f, 0.1f, 0.9f};
constexpr rv::Color kReach{1.0f, 0.45f, 0.85f, 0.8f};

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line
// or a point repeats: (0,0), (1,0), (1,1) gives 1.
float cross(rv::Vec2 o, rv::Vec2 a, rv::Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex outline around points, counter-clockwise (monotone chain).
std::vector<rv::Vec2> outlineAround(std::vector<rv::Vec2> p) {
    std::sort(p.begin(), p.end(),
              [](rv::Vec2 a, rv::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Room for both chains before trimming: the lower one stores at most n points and the upper
    // one n - 1.
    std::vector<rv::Vec2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // Popping on zero as well drops repeated points and points in the middle of an edge, so an
        // unturned box's eight corners come out as four.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    // The way back builds the upper chain; t keeps the pops from eating into the finished lower
    // chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    // The upper chain ends on the point the lower one began with, so that repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

std::vector<OverlayLine> ColliderOutlines(rv::World& world, float width) {
    std::vector<OverlayLine> out;
    for (rv::Collider* c : world.findAll<rv::Collider>()) {
        if (!c->isActiveAndEnabled()) continue;
        const rv::ColliderShape s = c->worldShape();
        const rv::Color color = c->isTrigger ? kTrigger : kSolid;
        const rv::Vec2 center(s.center);
        if (s.kind == rv::ShapeKind::Box) {
            // What the box covers of the plane: the outline around its eight corners (a box
            // turned out of the plane covers more than its face).
            std::vector<rv::Vec2> corners;
            for (int i = 0; i < 8; ++i) {
                // Each bit of i picks the sign of one axis: i = 5 (binary 101) is +x, -y, +z.
                const rv::Vec3 local((i & 1 ? 1 : -1) * s.halfExtents.x,
                                     (i & 2 ? 1 : -1) * s.halfExtents.y,
                                     (i & 4 ? 1 : -1) * s.halfExtents.z);
                corners.emplace_back(s.center + s.rotation * local);
            }
            OverlayLine l{{}, color, width, true};
            for (const rv::Vec2 p : outlineAround(corners))
                l.points.emplace_back(p.x, p.y, 0);
            out.push_back(std::move(l));
        } else if (s.kind == rv::ShapeKind::Sphere || s.halfSegment <= 0) {
            // A capsule without a straight part is just its cap, so it shares the sphere's circle.
            out.push_back(OverlayLines::circle(center, s.radius, color, width));
        } else {
            // A capsule: its two caps and the sides between them.
            rv::Vec3 axis(0);
            axis[s.axis] = 1;
            // Half the capsule's length in world space; its z is dropped below, so a capsule
            // leaning out of the plane is drawn shorter.
            const rv::Vec3 along = s.rotation * axis * s.halfSegment;
            const rv::Vec2 a = center + rv::Vec2(along), b = center - rv::Vec2(along);
            out.push_back(OverlayLines::circle(a, s.radius, color, width));
            out.push_back(OverlayLines::circle(b, s.radius, color, width));
            // A capsule pointing straight out of the plane has no direction left in it, and
            // normalizing a zero vector would give invalid numbers. Otherwise this is the
            // direction turned a quarter left, as long as the radius.
            const rv::Vec2 side = glm::length(rv::Vec2(along)) > 0
                                      ? glm::normalize(rv::Vec2(-along.y, along.x)) * s.radius
                                      : rv::Vec2(0);
            out.push_back({{rv::Vec3(a + side, 0), rv::Vec3(b + side, 0)}, color, width, false});
            out.push_back({{rv::Vec3(a - side, 0), rv::Vec3(b - side, 0)}, color, width, false});
        }
    }
    return out;
}

std::vector<OverlayLine> DragLimitOutlines(rv::World& world, float width) {
    std::vector<OverlayLine> out;
    TouchControl* touch = world.findFirst<TouchControl>();
    if (!touch) return out;
    const float reach = touch->MaxSplineExtend();
    const auto& fixed = touch->immovablePointsIndexes;
    const bool fromOrigin = touch->basePoint == TouchControl::BasePoint::originalPoint;
    // Starting far outside lets the first point replace both values.
    float low = 1e9f, high = -1e9f;
    int global = 0;
    for (size_t s = 0; s < touch->allSplines.size(); ++s) {
        const rv::Spline* spline = touch->allSplines[s];
        if (!spline) continue;
        const auto now = spline->getPoints();
        const auto& origins = touch->OriginalPoints(
            static_cast<int>(std::min(s, static_cast<size_t>(TouchControl::kMaxSplines - 1))));
        // The running number advances in the loop header, so a fixed point skipped by continue
        // still counts and the numbers stay in step with the immovable list. An empty spline slot
        // takes no numbers.
        for (size_t i = 0; i < now.size(); ++i, ++global) {
            // Fixed points are measured too, since the goal line has to span the whole ground.
            low = std::min(low, now[i].position.y);
            high = std::max(high, now[i].position.y);
            if (std::find(fixed.begin(), fixed.end(), global) != fixed.end()) continue;
            // A point is held within reach of where the level put it, or of its partner.
            rv::Vec3 base = i < origins.size() ? origins[i].position : now[i].position;
            // The first four points pair up as 0 with 1 and 2 with 3, each held to where its
            // partner is now; later points keep their original spot. The clamp stops a short
            // spline from being read past its end: with three points, point 2 falls back on
            // itself.
            if (!fromOrigin && i < 4)
                base = now[std::min(i % 2 == 0 ? i + 1 : i - 1, now.size() - 1)].position;
            if (reach > 0)
                out.push_back(OverlayLines::circle(rv::Vec2(base), reach, kReach, width, 40));
        }
    }
    // The goal line is drawn only when drags are measured from the original points, and runs 3
    // units past the lowest and highest point.
    if (fromOrigin && touch->goal) {
        const float x = touch->goal->position().x + touch->goalOffset;
        out.push_back({{{x, low - 3, 0}, {x, high + 3, 0}}, kReach, width * 1.5f, false});
    }
    return out;
}
