/*
 * Lays a row of quads along a spline and keeps it there as the spline changes. The first frame
 * fixes the number of points from the spline's length, makes one marker object per point, then
 * creates the pieces. Each timed update places the markers by distance and moves the pieces to
 * them. Pieces are found by child index alone, so the order of creation and the lookups must
 * agree.
 */
#include "ground/ground_quads.h"

#include <cmath>

#include "ground/spline_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Ground {

float GroundQuads::CurrentLength() const {
    rv::SplinePositioner* p = _positioner.get();
    return p ? p->splineLength() : 0.0f;
}

// Two points per unit of length, rounded up: a length of 3.2 gives 6.4, so 7 points.
int GroundQuads::Count() const {
    return static_cast<int>(std::ceil(CurrentLength() * 2.0f));
}

// The length is read anew but _count stays as set on the first frame, so a growing spline spreads
// the same points wider: 7 points go from about 0.46 to 0.5 apart when 3.2 becomes 3.5.
float GroundQuads::Gap() const {
    return _count > 0 ? CurrentLength() / static_cast<float>(_count) : 0.0f;
}

void GroundQuads::SetPointPosition(rv::SceneObject& target, float distance) {
    rv::SplinePositioner* p = _positioner.get();
    if (!p) return;
    // One positioner serves every point, so it must be given its target before it places anything.
    p->setTarget(target);
    p->placeAt(distance);
}

void GroundQuads::onFirstFrame() {
    _splineCollider.reset(getComponent<SplineCollider>());
    _positioner.reset(getComponent<rv::SplinePositioner>());
    if (!_positioner)
        rv::Log::warning(object().name() + ": GroundQuads needs a SplinePositioner beside it");
    // Needs _positioner: without it the length is 0 and no points are made. Gap in turn needs
    // _count, and InitializeQuads needs the filled points.
    _count = Count();
    QuadPoints();
    InitializeQuads(points);
}

void GroundQuads::QuadPoints() {
    rv::SceneObject& parent = world().createObject("QuadPoints");
    parent.transform().setParent(&transform(), true);
    _quadPointsParent.reset(&parent.transform());
    for (int i = 0; i < _count; ++i) {
        rv::SceneObject& point = world().createObject("Points " + std::to_string(i));
        point.transform().setParent(&parent.transform(), true);
        points.emplace_back(&point.transform());
        SetPointPosition(point, Gap() * static_cast<float>(i));
    }
}

rv::SceneObject* GroundQuads::Make(const std::shared_ptr<rv::TemplateAsset>& tmpl,
                                   rv::Quat rotation) {
    rv::SceneObject* made = nullptr;
    if (tmpl) made = rv::Assets::of(world()).instantiate(*tmpl, transform().position(), rotation);
    // A missing template still takes its place in the row, so indices keep their meaning.
    if (!made) made = &world().createObject("Missing quad");
    made->transform().setParent(_quadParent.get(), true);
    return made;
}

// Makes n + 2 children for n points: 0 is the start piece, 1 its end cap, then point i has child i
// + 1, and the closing cap is n + 1. With 4 points, quadOne is child 4 and the closing cap child
// 5.
void GroundQuads::InitializeQuads(const std::vector<rv::Ref<rv::Transform>>& colliderPoints) {
    rv::SceneObject& parent = world().createObject("Quads");
    parent.transform().setParent(&transform(), true);
    _quadParent.reset(&parent.transform());
    const int n = static_cast<int>(colliderPoints.size());
    const rv::Quat none(1, 0, 0, 0);
    for (int i = 0; i <= n; ++i) {
        if (i == 0) {
            Make(quadZero, none);
            Make(quadEnd, rv::quatAngleAxis(270.0f, {0, 1, 0}));
        } else if (i < n - 1) {
            Make(quad, none);
        } else if (i == n - 1) {
            Make(quadOne, none);
        } else {
            Make(quadEnd, rv::quatAngleAxis(90.0f, {0, 1, 0}));
        }
    }
    UpdatePosition();
}

void GroundQuads::onPhysicsStep() {
    _timer -= world().time().fixedDeltaTime;
    if (_timer <= 0) {
        // Restarts from the full interval and drops any overshoot.
        _timer = _updateTime;
        UpdatePosition();
    }
}

void GroundQuads::UpdatePosition() {
    const float gap = Gap();
    for (size_t k = 0; k < points.size(); ++k) {
        rv::Transform* point = points[k].get();
        if (!point) continue;
        SetPointPosition(point->object(), gap * static_cast<float>(k));
        UpdateQuadPositions(static_cast<int>(k), point->position());
    }
}

void GroundQuads::UpdateQuadPositions(int index, rv::Vec3 pos) {
    rv::Transform* parent = _quadParent.get();
    if (!parent) return;
    auto child = [parent](int i) -> rv::Transform* { return parent->child(i); };
    if (index == 0) {
        const float colliderOffset = _splineCollider ? _splineCollider->offsetY : 0.0f;
        if (rv::Transform* c = child(0))
            c->setPosition({pos.x, pos.y + colliderOffset - 0.2f, pos.z});
        // Starts the comparison afresh for this pass, which is why point 0 must be handled before
        // the others.
        lowestPosX = pos.x;
        if (rv::Transform* c = child(1)) c->setPosition({pos.x - 1.2f, pos.y + 0.2f, pos.z});
        return;
    }
    if (rv::Transform* c = child(index)) {
        // A ground that folds back (x growing along the spline) hides the quads that would
        // overlap what is already drawn.
        if (pos.x < lowestPosX) {
            c->object().setActive(true);
            lowestPosX = pos.x;
        } else {
            c->object().setActive(false);
        }
    }
    // With 4 points, index 3 moves child 5, the closing cap, as well as its own piece, child 4.
    if (index == static_cast<int>(points.size()) - 1)
        if (rv::Transform* c = child(index + 2))
            c->setPosition({pos.x + 0.5f, pos.y + 0.2f, pos.z});
    if (rv::Transform* c = child(index + 1)) c->setPosition({pos.x, pos.y + offsetY, pos.z});
}

}  // namespace Ground
