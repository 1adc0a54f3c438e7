/*
 * Checks a level's ground points against the limits a drag would enforce, without moving anything.
 * It walks the ground's child splines, numbers their points across all of them, skips the pinned
 * ones and tests the rest by the rules of the control's current mode. Each breach is turned into
 * text carrying the numbers behind it, and a point yields at most one note, for the first rule it
 * breaks.
 */
#include "ground/start_limits.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ground/touch_control.h"
#include "platform/scene/scene_object.h"
#include "platform/spline/spline.h"

namespace {
// Authored positions come from decimal text: allow for their rounding.
constexpr float kSlack = 1e-4f;

std::string number(float v) {
    char buf[32];
    // The %g format keeps six significant digits and drops trailing zeros, so 2.50 reads as 2.5 in
    // a note.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

std::vector<rv::ContentNote> CheckStartLimits(const TouchControl& touch) {
    std::vector<rv::ContentNote> notes;
    const rv::Transform* ground = touch.ground.get();
    if (!ground) return notes;
    // The working limits a drag uses: the settings' values once the first frame has passed.
    const float reach =
        touch.settings ? touch.settings->pointExtensionMax : touch.MaxSplineExtend();
    const rv::Transform* goal = touch.goal.get();
    const bool original = touch.basePoint == TouchControl::BasePoint::originalPoint;
    int global = 0;  // numbered over the splines in child order, as the drag handles are
    for (const rv::Transform* child : ground->children()) {
        const rv::Spline* spline = child->object().getComponent<rv::Spline>();
        if (!spline) continue;
        const std::vector<rv::SplineControlPoint> points = spline->getPoints();
        const int n = static_cast<int>(points.size());
        // The global number advances in the loop header, so pinned points skipped by continue
        // still count. With splines of 4 and 5 points, point 2 of the second is global 6.
        for (int i = 0; i < n; ++i, ++global) {
            const auto& fixed = touch.immovablePointsIndexes;
            if (std::find(fixed.begin(), fixed.end(), global) != fixed.end()) continue;
            const rv::Vec3 p = points[static_cast<size_t>(i)].position;
            const std::string which = "\"" + touch.object().name() + "\" point " +
                                      std::to_string(global) + " (point " + std::to_string(i) +
                                      " of this spline) starts at x " + number(p.x) + ", ";
            std::string breach;
            if (original) {
                const float goalLimit = goal ? goal->position().x + touch.goalOffset : 0.0f;
                // With a goal at x 10 and an offset of -4 the limit is 6: a point at 6.00005
                // passes within the slack, one at 6.01 is noted.
                if (goal && p.x > goalLimit + kSlack) {
                    breach = "beyond its goal limit x " + number(goalLimit) + " (goal \"" +
                             goal->object().name() + "\" at x " + number(goal->position().x) +
                             " + goalOffset " + number(touch.goalOffset) + ")";
                } else if (i >= 1 && p.x > points[static_cast<size_t>(i - 1)].position.x + kSlack) {
                    // Along a spline x must not rise from one point to the next, so the previous
                    // point bounds this one on the right and the next one on the left.
                    breach = "right of its neighbour point " + std::to_string(global - 1) +
                             " at x " + number(points[static_cast<size_t>(i - 1)].position.x);
                } else if (i < n - 1 &&
                           p.x < points[static_cast<size_t>(i + 1)].position.x - kSlack) {
                    breach = "left of its neighbour point " + std::to_string(global + 1) +
                             " at x " + number(points[static_cast<size_t>(i + 1)].position.x);
                }
            } else if (i < 4) {
                // Points 0 to 3 are held within reach of a partner (0 and 1, 2 and 3).
                const int partner = std::min(i % 2 == 0 ? i + 1 : i - 1, n - 1);
                // On a short spline the partner is clamped to the last point. With three points,
                // point 2 becomes its own partner, and the test below leaves it out.
                const rv::Vec3 b = points[static_cast<size_t>(partner)].position;
                // The point is flattened to z 0 but the partner keeps its own depth, the same
                // measure withinReach uses in a drag.
                const float d = glm::distance(b, rv::Vec3(p.x, p.y, 0.0f));
                if (partner != i && d > reach + kSlack)
                    breach = "at " + number(d) + " from its partner point " +
                             std::to_string(global - i + partner) +
                             ", out of its reach pointExtensionMax " + number(reach);
            }
            if (breach.empty()) continue;
            notes.push_back({&child->object(), "Spline", "localPoints",
                             which + breach +
                                 ": a press near it pulls it inside at once; move it within "
                                 "or list it in immovablePointsIndexes"});
        }
    }
    return notes;
}
