/*
 * Turns pointer presses into edits of the ground splines. The first frame gathers the splines and
 * their points, keeps a copy of the starting positions and hands the points to the drag handles. A
 * press picks a movable point by its handle or by distance, each held frame moves it under the
 * mode's limits, and a release lets it go. Points have a global index across all splines for
 * picking and handles, and a local one on the active spline for editing. Each edit goes from the
 * working copy to the spline, then back into the shared list that the handles read.
 */
#include "ground/touch_control.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ground/spline_icons.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_events.h"

namespace {
// Tags of the props a tap acts on.
constexpr const char* kBubbleTag = "Bubble";
constexpr const char* kSwitchTag = "PipeSwitch";

// Where a point is pulled toward a target but kept within `radius` of `base` (in x and y).
rv::Vec3 withinReach(rv::Vec3 base, rv::Vec2 target, float radius) {
    const rv::Vec3 flatTarget(target.x, target.y, 0.0f);
    // The base's depth counts here, while the direction below uses only x and y.
    if (glm::distance(base, flatTarget) < radius) return flatTarget;
    const rv::Vec2 toward = target - rv::Vec2(base.x, base.y);
    const float len = glm::length(toward);
    // A target straight over the base has no direction, and dividing by its zero length would give
    // NaN, so the result falls back to the base's own x and y.
    const rv::Vec2 unit = len > 0 ? toward / len : rv::Vec2(0, 0);
    // With the base at (0, 0), the target at (3, 4) and a radius of 2, the length is 5, the
    // direction (0.6, 0.8) and the result (1.2, 1.6).
    const rv::Vec2 p = rv::Vec2(base.x, base.y) + unit * radius;
    return {p.x, p.y, 0.0f};
}
}  // namespace

TouchControl::TouchControl() {}

// The points must be gathered before the handles are set up, since InitializeSplinePoints makes
// handles only when the gathered list has points.
void TouchControl::onFirstFrame() {
    _camera.reset(rv::Camera::main(world()));
    GetSplinePosition();
    InitializeSplinePoints();
}

void TouchControl::GetSplinePosition() {
    allSplines.clear();
    // The list is emptied in place rather than replaced, so that whoever shares the pointer sees
    // the new points.
    allSplinePoints->clear();
    if (rv::Transform* g = ground.get()) {
        for (rv::Transform* child : g->children()) {
            rv::Spline* spline = child->object().getComponent<rv::Spline>();
            if (!spline) continue;
            allSplines.push_back(spline);
            for (const rv::SplineControlPoint& p : spline->getPoints())
                allSplinePoints->push_back(p);
        }
    }
    if (SplineIcons* icons = _splineIcons.get()) {
        icons->splinePoints = allSplinePoints;
        icons->SetIconPosition();
    }
}

// Takes the starting positions once. Later edits do not touch this copy, so in originalPoint mode
// a point's reach does not creep along with the drag.
void TouchControl::InitializeSplinePoints() {
    if (rv::Transform* g = ground.get()) {
        const int n = std::min(g->childCount(), kMaxSplines);
        for (int k = 0; k < n; ++k)
            if (rv::Spline* spline = g->child(k)->object().getComponent<rv::Spline>())
                _splinePointsOrig[static_cast<size_t>(k)] = spline->getPoints();
    }
    if (SplineIcons* icons = _splineIcons.get()) {
        icons->immovablePoints = immovablePointsIndexes;
        if (!allSplinePoints->empty()) icons->InitializeIcons();
        icons->splinePoints = allSplinePoints;
        icons->SetIconPosition();
    }
}

rv::Vec3 TouchControl::GetMousePosInWorld() {
    rv::Camera* cam = _camera.get();
    // Without a camera, or when the ray misses the plane, the last known position is returned, so
    // a drag stays where it was instead of jumping.
    if (!cam) return _worldPos;
    const rv::Input& input = world().input();
    const rv::Ray ray = cam->screenPointToRay(input.pointerPosition(), input.screenSize());
    float t = 0;
    // The pointer plane z = -1, one unit in front of the ground.
    if (rv::rayPlane(ray, rv::Vec3(0, 0, 1), -1.0f, t)) _worldPos = ray.at(t);
    return _worldPos;
}

int TouchControl::SelectGlobal(int globalIndex) {
    _activePointIndex = globalIndex;
    int result = globalIndex;
    int start = 0;
    for (size_t j = 0; j < allSplines.size(); ++j) {
        const int count = allSplines[j]->pointCount();
        // Each spline that ends before the index is passed over. With splines of 4 and 5 points,
        // global 6 is not below 4 but is below 9, so it becomes spline 1, local 2. A miss of -1
        // stops at the first spline and comes back as -1.
        if (result < start + count) {
            activeSplineIndex = static_cast<int>(j);
            result -= start;
            break;
        }
        start += count;
    }
    CollectActiveSplinePoints();
    return result;
}

float TouchControl::Reach() {
    rv::Camera* cam = _camera.get();
    // Without a camera or a positive minimum there is nothing to convert, and the world distance
    // alone applies.
    if (!cam || !(minReachPoints > 0)) return distanceBeforeControl;
    const rv::Input& input = world().input();
    const rv::Vec2 at = input.pointerPosition();
    // The screen distance is turned into world units by casting a second ray that far to the right
    // and measuring the gap on the pointer plane. At a point scale of 2, 22 points are 44 pixels.
    const rv::Vec2 beside = at + rv::Vec2(minReachPoints * input.pointScale(), 0);
    float t0 = 0, t1 = 0;
    const rv::Ray r0 = cam->screenPointToRay(at, input.screenSize());
    const rv::Ray r1 = cam->screenPointToRay(beside, input.screenSize());
    if (!rv::rayPlane(r0, rv::Vec3(0, 0, 1), -1.0f, t0) ||
        !rv::rayPlane(r1, rv::Vec3(0, 0, 1), -1.0f, t1))
        return distanceBeforeControl;
    // The larger value wins, so zooming in never shrinks the reach below distanceBeforeControl.
    return std::max(distanceBeforeControl, glm::distance(r0.at(t0), r1.at(t1)));
}

int TouchControl::GetNearestPoint(rv::Vec3 worldPos) {
    float best = std::numeric_limits<float>::infinity();
    const float reach = Reach();
    int result = -1;
    const rv::Vec2 at(worldPos.x, worldPos.y);
    for (size_t i = 0; i < allSplinePoints->size(); ++i) {
        const rv::Vec3 p = (*allSplinePoints)[i].position;
        const float d = glm::distance(at, rv::Vec2(p.x, p.y));
        const bool immovable =
            std::find(immovablePointsIndexes.begin(), immovablePointsIndexes.end(),
                      static_cast<int>(i)) != immovablePointsIndexes.end();
        // Both comparisons are strict: of two points equally near, the lower global index wins,
        // and one exactly at the reach is not taken.
        if (d < best && d < reach && !immovable) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    // The global winner is stored as the active point, while the caller gets the local index, or
    // -1 when no point was near enough.
    return SelectGlobal(result);
}

int TouchControl::PickHandle() {
    rv::Camera* cam = _camera.get();
    SplineIcons* icons = _splineIcons.get();
    if (!cam || !icons) return -1;
    const rv::Input& input = world().input();
    const rv::Ray ray = cam->screenPointToRay(input.pointerPosition(), input.screenSize());
    auto immovable = [&](int index) {
        return std::find(immovablePointsIndexes.begin(), immovablePointsIndexes.end(), index) !=
               immovablePointsIndexes.end();
    };
    // A thumb is wider than a handle: a press that misses every movable handle still takes the
    // nearest movable one within minReachPoints of it on screen. (Where two splines join, the
    // joint's pinned copy lies on its movable twin, and a ray may meet the copy first.)
    auto nearestOnScreen = [&] {
        const float reach = minReachPoints * input.pointScale();
        int nearest = -1;
        float best = reach;
        for (int k = 0; k < icons->transform().childCount(); ++k) {
            rv::Transform* h = icons->transform().child(k);
            if (immovable(k) || !h->object().activeInHierarchy()) continue;
            const rv::Vec3 s = cam->worldToScreenPoint(h->position(), input.screenSize());
            const float d = glm::distance(rv::Vec2(s.x, s.y), input.pointerPosition());
            // Starting from the full reach makes it inclusive. Between handles equally near, the
            // later one wins.
            if (s.z > 0 && d <= best) {
                best = d;
                nearest = k;
            }
        }
        return nearest;
    };
    rv::RaycastHit hit;
    if (!rv::PhysicsWorld::of(world()).raycast(ray.origin, ray.direction, raycastRange, hit,
                                               pointLayer, rv::TriggerHits::Include))
        return nearestOnScreen();
    // The handles are made one per point in global order: a handle's place among the drag
    // handles' children is its point's global index.
    rv::Transform* handle = hit.transform;
    // The ray may hit a collider deeper inside a handle, so the walk goes up until it stands on a
    // direct child of the icons object. A hit outside that object runs out of parents and picks
    // nothing.
    while (handle && handle->parent() != &icons->transform())
        handle = handle->parent();
    if (!handle) return -1;
    const int index = handle->siblingIndex();
    return immovable(index) ? nearestOnScreen() : index;
}

void TouchControl::CollectActiveSplinePoints() {
    if (activeSplineIndex < 0 || activeSplineIndex >= static_cast<int>(allSplines.size())) {
        activeSplinePoints.clear();
        return;
    }
    activeSplinePoints = allSplines[static_cast<size_t>(activeSplineIndex)]->getPoints();
}

// Works on the local index and the copy that SelectGlobal collected, so a point must have been
// selected or the copy collected first. An index outside the copy or the spline list changes
// nothing.
void TouchControl::SetSplinePosition(int index, rv::Vec2 t) {
    if (index < 0 || index >= static_cast<int>(activeSplinePoints.size()) ||
        activeSplineIndex < 0 || activeSplineIndex >= static_cast<int>(allSplines.size()))
        return;
    std::vector<rv::SplineControlPoint>& P = activeSplinePoints;
    const size_t i = static_cast<size_t>(index);
    rv::Vec3 next;
    if (_groundSliding) {
        const rv::Vec3 target(t.x, t.y, 0.0f);
        // At 60 frames a second this covers a twelfth of the remaining gap per frame. The cap at 1
        // keeps a frame longer than 0.2 seconds from overshooting the target.
        const float follow = std::min(1.0f, 5.0f * world().time().deltaTime);
        next = P[i].position + (target - P[i].position) * follow;
    } else if (basePoint == BasePoint::originalPoint) {
        if (rv::Transform* g = goal.get()) {
            const float limit = g->position().x + goalOffset;
            if (t.x > limit) t.x = limit;
        }
        // Points run from right to left. With the previous point at x 3 and a limit of 0.5, a
        // target at 4 is brought back to 2.5. Only a target past a neighbour is moved, and the
        // next point is checked only when the previous one was not crossed.
        if (index >= 1 && t.x > P[i - 1].position.x) {
            t.x = P[i - 1].position.x - _xAdjacentLimit;
        } else if (index < static_cast<int>(P.size()) - 1 && t.x < P[i + 1].position.x) {
            t.x = P[i + 1].position.x + _xAdjacentLimit;
        }
        const auto& originals =
            _splinePointsOrig[static_cast<size_t>(std::min(activeSplineIndex, kMaxSplines - 1))];
        // A point with no recorded start is measured from where it is now.
        const rv::Vec3 origin = i < originals.size() ? originals[i].position : P[i].position;
        const rv::Vec3 goalPos = withinReach(origin, t, _maxSplineExtend);
        const rv::Vec3 current = P[i].position;
        const float follow = std::min(1.0f, 5.0f * world().time().deltaTime);
        next = current + (goalPos - current) * follow;
    } else {
        static constexpr int kPartner[4] = {1, -1, 1, -1};
        // Points pair up as 0 with 1 and 2 with 3. From 4 on a point is its own base, so the limit
        // bounds each step rather than the distance to a partner. The clamp below covers splines
        // too short to hold the partner.
        const int b = index < 4 ? index + kPartner[index] : index;
        const size_t bi = static_cast<size_t>(std::clamp(b, 0, static_cast<int>(P.size()) - 1));
        next = withinReach(P[bi].position, t, _maxSplineExtend);
    }
    P[i].setPosition(next);
    // The spline must be written before the refresh, because UpdateSplinePosition reads the points
    // back from the splines.
    allSplines[static_cast<size_t>(activeSplineIndex)]->setPoints(P);
    UpdateSplinePosition();
}

void TouchControl::UpdateSplinePosition() {
    allSplinePoints->clear();
    for (rv::Spline* spline : allSplines)
        for (const rv::SplineControlPoint& p : spline->getPoints())
            allSplinePoints->push_back(p);
    if (SplineIcons* icons = _splineIcons.get()) {
        icons->splinePoints = allSplinePoints;
        icons->SetIconPosition();
    }
}

void TouchControl::UpdateSettings() {
    if (!settings) return;
    _maxSplineExtend = settings->pointExtensionMax;
    _xAdjacentLimit = settings->xMovementLimit_Neigbors;
}

void TouchControl::BeginGroundSlide() {
    if (_groundSliding) return;
    // The drag is let go while its index is still set, since Release needs it to shrink the handle
    // again.
    if (_nearestPointIndex >= 0) Release();
    _groundSliding = true;
    // The ground is whipped out from under the water: what lies on it falls where it is, rather
    // than being flung across the sky by colliders sweeping sideways at slide speed.
    if (rv::Transform* g = ground.get())
        for (rv::FluidCollider* c : g->object().getComponentsInChildren<rv::FluidCollider>(true))
            c->setEnabled(false);
}

bool TouchControl::PressHitsTappableProp() {
    rv::Camera* cam = _camera.get();
    if (!cam) return false;
    const rv::Input& input = world().input();
    const rv::Ray ray = cam->screenPointToRay(input.pointerPosition(), input.screenSize());
    rv::RaycastHit hit;
    if (!rv::PhysicsWorld::of(world()).raycast(ray.origin, ray.direction, raycastRange, hit))
        return false;
    return hit.object && (hit.object->compareTag(kBubbleTag) || hit.object->compareTag(kSwitchTag));
}

void TouchControl::Press() {
    // A press on a button, the map or any other part of the user interface is theirs.
    if (_groundSliding || world().service<rv::UiEvents>().pointerOverUi() ||
        PressHitsTappableProp()) {
        // Clearing the index makes the following Hold calls do nothing, so the whole press is
        // ignored until the next one.
        _nearestPointIndex = -1;
        return;
    }
    if (pointSelection == PointSelection::nearestPoint) {
        _nearestPointIndex = GetNearestPoint(GetMousePosInWorld());
    } else {
        const int handle = PickHandle();
        if (handle >= 0) _nearestPointIndex = SelectGlobal(handle);
    }
    if (_nearestPointIndex >= 0 &&
        _nearestPointIndex < static_cast<int>(activeSplinePoints.size())) {
        const rv::Vec3 p = activeSplinePoints[static_cast<size_t>(_nearestPointIndex)].position;
        const rv::Vec3 m = GetMousePosInWorld();
        // Keeps the grabbed point from jumping to the pointer. A point at (5, 2) pressed at (4.5,
        // 2.25) gives an offset of (0.5, -0.25), and an unmoved pointer still targets (5, 2).
        _posOffset = rv::Vec2(p.x - m.x, p.y - m.y);
        _heldAt = world().input().pointerPosition();
        _heldWorld = m;
        if (SplineIcons* icons = _splineIcons.get()) icons->SizeIncrease(_activePointIndex);
    }
}

void TouchControl::Hold() {
    if (_nearestPointIndex < 0) return;
    // A finger held still while the view moves (the goal view handing over to the play view)
    // must not drag the point: where last frame's finger lies under this frame's camera, the
    // grab offset is shifted back by the view's own motion.
    rv::Vec3 before = _heldWorld;
    if (rv::Camera* cam = _camera.get()) {
        const rv::Ray ray = cam->screenPointToRay(_heldAt, world().input().screenSize());
        float t = 0;
        if (rv::rayPlane(ray, rv::Vec3(0, 0, 1), -1.0f, t)) before = ray.at(t);
    }
    // If the view moves one unit right under a still finger, the old spot now lies one unit
    // further right and the offset drops by one. The new pointer position rises by the same
    // amount, so the target stays put.
    _posOffset += rv::Vec2(_heldWorld.x - before.x, _heldWorld.y - before.y);
    const rv::Vec3 m = GetMousePosInWorld();
    _heldAt = world().input().pointerPosition();
    _heldWorld = m;
    SetSplinePosition(_nearestPointIndex, rv::Vec2(m.x, m.y) + _posOffset);
}

void TouchControl::Release() {
    // The handle is sized by the global index and the drag is tracked by the local one. With no
    // drag in progress no handle is shrunk, so repeated calls are harmless.
    if (_nearestPointIndex >= 0)
        if (SplineIcons* icons = _splineIcons.get()) icons->SizeDecrease(_activePointIndex);
    _nearestPointIndex = -1;
}

void TouchControl::onFrame() {
    const rv::Input& input = world().input();
    // A frame may hold a press and a release together: a quick tap (pressed, then let go) or a
    // let-go followed by a new press. Each is handled in the order it happened.
    if (input.pointerUp() && input.pointerHeld()) Release();
    if (input.pointerDown())
        Press();
    else if (input.pointerHeld())
        Hold();
    if (input.pointerUp() && !input.pointerHeld()) Release();
    // The settings are copied after the input is handled, so a changed limit takes effect on the
    // next frame's drag.
    UpdateSettings();
}
