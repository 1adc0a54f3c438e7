/*
 * Makes up sets of drags and taps for a level and plays them as pointer events. probeLevel reads
 * what the level offers, ActionSampler draws and varies sets within that shape, and actionPlayer
 * plays a set frame by frame, finding screen positions through the main camera as it goes. Targets
 * are plain indices, so the probe, the sampler and the player rely on the same order of ground
 * points and props. The player handles one action at a time, so a set must be sorted and free of
 * overlaps; respace arranges that for sampled sets.
 */
#include "solver/actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <sstream>

#include "ground/spline_icons.h"
#include "ground/touch_control.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace solver {

namespace {

// The plane presses are read on: one unit in front of the ground.
constexpr float kPointerPlaneZ = -1.0f;

// Walks depth first and skips inactive branches whole, so a prop under an inactive parent is not
// listed and takes no index.
void collectTagged(rv::Transform& t, std::vector<rv::Transform*>& out) {
    if (!t.object().activeInHierarchy()) return;
    if (t.object().compareTag("Bubble") || t.object().compareTag("PipeSwitch")) {
        out.push_back(&t);
        return;  // a prop's own parts are the same prop
    }
    for (rv::Transform* child : t.children())
        collectTagged(*child, out);
}

rv::Vec2 clampToScreen(rv::World& world, rv::Vec2 s) {
    const rv::Vec2 size = world.input().screenSize();
    return {std::clamp(s.x, 0.0f, size.x), std::clamp(s.y, 0.0f, size.y)};
}

// Where the press for a ground point goes: its drag handle if it has one, else the point.
bool pointPress(rv::World& world, int index, rv::Vec2& screen, rv::Vec3& point) {
    // Fails on an index outside the ground points, which parsed text can contain. `point` receives
    // the ground point's own position even when the press goes to its handle, because the drag
    // distance is measured from the point.
    TouchControl* touch = world.findFirst<TouchControl>();
    if (!touch || index < 0 || index >= static_cast<int>(touch->allSplinePoints->size()))
        return false;
    point = (*touch->allSplinePoints)[static_cast<size_t>(index)].position;
    rv::Vec3 at = point;
    // Handles are matched to points by child order; a point with no child at its index is pressed
    // directly.
    if (SplineIcons* icons = touch->_splineIcons.get())
        if (index < icons->transform().childCount())
            at = icons->transform().child(index)->position();
    return toScreen(world, at, screen);
}

}  // namespace

// Offsets keep three decimals, so a set read back through parseActions can differ from the
// original by up to half a thousandth.
std::string describe(const ActionSet& actions) {
    std::ostringstream out;
    for (const Action& a : actions) {
        char line[160];
        if (a.kind == Action::Kind::Tap)
            std::snprintf(line, sizeof line, "tap %d @%ld\n", a.target, a.frame);
        else
            std::snprintf(line, sizeof line, "drag %d @%ld %+.3f,%+.3f %d/%d\n", a.target, a.frame,
                          static_cast<double>(a.offset.x), static_cast<double>(a.offset.y),
                          a.moveFrames, a.holdFrames);
        out << line;
    }
    return out.str();
}

bool parseActions(const std::string& text, ActionSet& actions) {
    actions.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Action a;
        double x = 0, y = 0;
        if (std::sscanf(line.c_str(), "tap %d @%ld", &a.target, &a.frame) == 2 &&
            line.rfind("tap", 0) == 0) {
            a.kind = Action::Kind::Tap;
        } else if (std::sscanf(line.c_str(), "drag %d @%ld %lf,%lf %d/%d", &a.target, &a.frame, &x,
                               &y, &a.moveFrames, &a.holdFrames) == 6) {
            a.kind = Action::Kind::Drag;
            a.offset = {static_cast<float>(x), static_cast<float>(y)};
        } else {
            return false;
        }
        // moveFrames must be at least 1 because the player divides by it. A false return leaves
        // the actions of the earlier lines in the set.
        if (a.frame < 1 || a.moveFrames < 1 || a.holdFrames < 0 || a.target < 0) return false;
        actions.push_back(a);
    }
    return true;
}

std::vector<rv::Transform*> tappableProps(rv::World& world) {
    std::vector<rv::Transform*> out;
    for (rv::SceneObject* root : world.allRoots())
        collectTagged(root->transform(), out);
    return out;
}

bool onScreen(rv::World& world, rv::Vec2 s) {
    const rv::Vec2 size = world.input().screenSize();
    return s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y;
}

bool toScreen(rv::World& world, rv::Vec3 p, rv::Vec2& screen) {
    rv::Camera* camera = rv::Camera::main(world);
    if (!camera) return false;
    const rv::Vec3 s = camera->worldToScreenPoint(p, world.input().screenSize());
    // Written as a negated comparison so that a depth that is not a number fails too, along with
    // points behind the camera.
    if (!(s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    screen = {s.x, s.y};
    return true;
}

bool planeToScreen(rv::World& world, rv::Vec2 p, rv::Vec2& screen) {
    return toScreen(world, rv::Vec3(p.x, p.y, kPointerPlaneZ), screen);
}

bool screenToPlane(rv::World& world, rv::Vec2 screen, rv::Vec2& p) {
    rv::Camera* camera = rv::Camera::main(world);
    if (!camera) return false;
    const rv::Ray ray = camera->screenPointToRay(screen, world.input().screenSize());
    float t = 0;
    if (!rv::rayPlane(ray, rv::Vec3(0, 0, 1), kPointerPlaneZ, t)) return false;
    const rv::Vec3 at = ray.at(t);
    p = {at.x, at.y};
    return true;
}

LevelShape probeLevel(const std::string& level, Setup setup, const std::string& assetDir,
                      std::string& problem) {
    LevelShape shape;
    RunSetup run;
    run.level = level;
    run.setup = setup;
    run.assetDir = assetDir;
    // Three frames at 60 a second, to reach the frame on which the callback reads the level; the
    // two numbers belong together.
    run.seconds = 3.0f / 60.0f;
    bool found = false;
    const RunResult result = runLevel(run, nullptr, [&](rv::World& world, long frame, EventLog&) {
        if (frame != 3) return;
        TouchControl* touch = world.findFirst<TouchControl>();
        if (!touch) return;
        found = true;
        const auto& pinned = touch->immovablePointsIndexes;
        for (size_t i = 0; i < touch->allSplinePoints->size(); ++i) {
            const rv::Vec3 p = (*touch->allSplinePoints)[i].position;
            shape.originalPoints.emplace_back(p.x, p.y);
            // Pinned points stay in originalPoints but not here, which keeps the indices global:
            // of four points with 0 and 3 pinned, this holds 1 and 2.
            if (std::find(pinned.begin(), pinned.end(), static_cast<int>(i)) == pinned.end())
                shape.movablePoints.push_back(static_cast<int>(i));
        }
        shape.reach = touch->MaxSplineExtend();
        for (rv::Transform* prop : tappableProps(world)) {
            const rv::Vec3 p = prop->position();
            shape.props.emplace_back(p.x, p.y);
            shape.propNames.push_back(prop->object().name());
        }
    });
    // `problem` is written only on failure, so a caller who tests it should pass it in empty.
    if (!result.started)
        problem = result.problems;
    else if (!found)
        problem = level + ": no TouchControl in the level";
    return shape;
}

Player actionPlayer(const ActionSet& input) {
    struct State {
        ActionSet actions;
        size_t next = 0;
        bool active = false;
        rv::Vec2 planeStart{0, 0}, planeEnd{0, 0};
        rv::Vec2 last{0, 0};
        std::vector<rv::Vec2> originals;  // the ground points before anything moved them
    };
    // Copies of the returned player share this state and so one progress through the set; another
    // run needs a new player.
    auto state = std::make_shared<State>();
    state->actions = input;
    return [state](rv::World& world, long frame, EventLog& log) {
        State& s = *state;
        // Taken once, before the first press, because offsets count from the original places and
        // earlier drags will have moved the points.
        if (s.originals.empty())
            if (TouchControl* touch = world.findFirst<TouchControl>())
                for (const rv::SplineControlPoint& p : *touch->allSplinePoints)
                    s.originals.emplace_back(p.position.x, p.position.y);
        if (s.next >= s.actions.size()) return;
        const Action& a = s.actions[s.next];
        if (frame < a.frame) return;
        auto finish = [&] {
            s.active = false;
            ++s.next;
        };
        // The press happens on this exact frame only. Each action must therefore start after the
        // one before it has finished, or it would never press and would hold up the rest.
        if (frame == a.frame) {
            rv::Vec2 screen;
            if (a.kind == Action::Kind::Tap) {
                // The list is built anew at the press, so the target is an index among the props
                // active on this frame.
                const std::vector<rv::Transform*> props = tappableProps(world);
                if (a.target >= static_cast<int>(props.size()) ||
                    !toScreen(world, props[static_cast<size_t>(a.target)]->position(), screen) ||
                    !onScreen(world, screen)) {
                    // A press that cannot be made drops the whole action without an event, and the
                    // next one gets its turn.
                    finish();
                    return;
                }
            } else {
                rv::Vec3 point;
                TouchControl* touch = world.findFirst<TouchControl>();
                if (!touch || !pointPress(world, a.target, screen, point) ||
                    !onScreen(world, screen)) {
                    finish();
                    return;
                }
                rv::Vec2 m0;
                if (s.originals.size() <= static_cast<size_t>(a.target) ||
                    !screenToPlane(world, EventLog::rounded(screen), m0)) {
                    finish();
                    return;
                }
                // The point keeps its offset from the pointer: the pointer goes as far as the
                // point is to go, from where it is to its original place plus the offset.
                const rv::Vec2 target = s.originals[static_cast<size_t>(a.target)] + a.offset;
                // A point first at (2, 0), now at (2, 1), with offset (0, -4) has its target at
                // (2, -4), so the pointer travels (0, -5) from where it pressed.
                s.planeStart = m0;
                s.planeEnd = m0 + (target - rv::Vec2(point.x, point.y));
            }
            log.down(frame, screen);
            s.last = EventLog::rounded(screen);
            s.active = true;
            return;
        }
        if (!s.active) return;
        // A drag at frame 60 with 30/30 moves until frame 90, rests, and is released at 120; a tap
        // at 60 is released at 63. The release uses the last logged position.
        if (frame >= a.lastFrame()) {
            log.up(frame, s.last);
            finish();
            return;
        }
        if (a.kind == Action::Kind::Tap) return;
        const long k = frame - a.frame;
        const float t = std::min(1.0f, static_cast<float>(k) / static_cast<float>(a.moveFrames));
        const rv::Vec2 m = s.planeStart + (s.planeEnd - s.planeStart) * t;
        rv::Vec2 screen;
        if (!planeToScreen(world, m, screen)) return;
        screen = EventLog::rounded(clampToScreen(world, screen));
        // Resting frames log nothing as long as the rounded position stays the same.
        if (screen != s.last) {
            log.move(frame, screen);
            s.last = screen;
        }
    };
}

// Each draw advances rng_, so adding or reordering draws changes the sets a seed gives. shape_ is
// a reference, so the shape must outlive the sampler.
Action ActionSampler::randomAction(long earliest) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Action a;
    const bool canDrag = !shape_.movablePoints.empty();
    const bool canTap = !shape_.props.empty();
    // When both kinds are possible, about 35 in 100 actions are taps. With neither, the result is
    // a drag of target 0 with no offset.
    a.kind = canTap && (!canDrag || unit(rng_) < 0.35f) ? Action::Kind::Tap : Action::Kind::Drag;
    if (a.kind == Action::Kind::Tap) {
        a.target = static_cast<int>(rng_() % shape_.props.size());
    } else if (canDrag) {
        a.target = shape_.movablePoints[rng_() % shape_.movablePoints.size()];
        const float r = shape_.reach;
        // Two drags in five go straight up or down, anywhere within the reach; the others go in
        // any direction.
        if (unit(rng_) < 0.4f) {
            a.offset = {0.0f, (unit(rng_) * 2.0f - 1.0f) * r};
        } else {
            const float angle = unit(rng_) * 2.0f * std::numbers::pi_v<float>;
            // The square root spreads targets evenly over the disc: a draw of 0.25 gives half the
            // reach, and the inner half-radius disc is a quarter of the area.
            const float radius = r * std::sqrt(unit(rng_));
            a.offset = {radius * std::cos(angle), radius * std::sin(angle)};
        }
    }
    // The press comes 0 to 360 frames after `earliest`, the move takes 8 to 90 and the hold 10 to
    // 60. A tap's length ignores the last two.
    a.frame = earliest + static_cast<long>(rng_() % 361);
    a.moveFrames = 8 + static_cast<int>(rng_() % 83);
    a.holdFrames = 10 + static_cast<int>(rng_() % 51);
    return a;
}

// Sorts by press frame, then delays any action that would start too early. After a drag at 20 with
// 30/30, which ends at 80, a tap at 50 moves to 82, leaving one idle frame between release and
// press.
void ActionSampler::respace(ActionSet& actions) {
    std::sort(actions.begin(), actions.end(),
              [](const Action& a, const Action& b) { return a.frame < b.frame; });
    long free = 1;
    for (Action& a : actions) {
        a.frame = std::max(a.frame, free);
        free = a.lastFrame() + 2;
    }
}

ActionSet ActionSampler::random(int count) {
    ActionSet set;
    long earliest = 20;
    for (int i = 0; i < count; ++i) {
        set.push_back(randomAction(earliest));
        earliest = set.back().lastFrame() + 2;
    }
    respace(set);
    return set;
}

// Works on a copy and changes one action: half the draws shift a drag's offset or a tap's frame, a
// quarter shift the frame, and a quarter the move and hold lengths. A tap keeps its prop.
ActionSet ActionSampler::mutate(const ActionSet& actions) {
    ActionSet set = actions;
    if (set.empty()) return random(1);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    Action& a = set[rng_() % set.size()];
    switch (rng_() % 4) {
        case 0:
        case 1:
            if (a.kind == Action::Kind::Drag) {
                a.offset += rv::Vec2(gauss(rng_), gauss(rng_)) * (0.15f * shape_.reach);
                const float len = glm::length(a.offset);
                // Brings the offset back to the edge of the reach in the same direction: with
                // reach 7, (6, 8) has length 10 and becomes (4.2, 5.6).
                if (len > shape_.reach) a.offset *= shape_.reach / len;
            } else {
                a.frame += static_cast<long>(gauss(rng_) * 30.0f);
            }
            break;
        case 2:
            a.frame += static_cast<long>(gauss(rng_) * 40.0f);
            break;
        default:
            // The lower bounds keep moveFrames above zero for the player's division.
            a.moveFrames = std::clamp(a.moveFrames + static_cast<int>(gauss(rng_) * 20.0f), 4, 150);
            a.holdFrames = std::clamp(a.holdFrames + static_cast<int>(gauss(rng_) * 15.0f), 5, 120);
            break;
    }
    // This has to come before respace, whose sort can leave `a` referring to a different action.
    a.frame = std::max(a.frame, 1L);
    respace(set);
    return set;
}

}  // namespace solver
