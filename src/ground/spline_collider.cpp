/*
 * Builds a row of placement points and rigid bodies along a spline, then keeps the bodies on it as
 * it changes shape. The first frame fixes the number of links and records the starting length;
 * later changes alter only their spacing and scale. Each placement goes through one shared
 * positioner, which moves a point object, and the body then copies that point's pose with offsetY
 * added. Points and bodies share an index, so the two lists must stay the same size.
 */
#include "ground/spline_collider.h"

#include <cmath>

#include "ground/touch_control.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Ground {

namespace {
constexpr const char* kColliderTemplate = "Prefabs/Spline/Collider";
}

// Without a positioner the length is 0, which makes Count 0 and leaves the chain empty.
float SplineCollider::CurrentLength() const {
    rv::SplinePositioner* p = _positioner.get();
    return p ? p->splineLength() : 0.0f;
}

int SplineCollider::Count() const {
    // However long a spline is made, its chain stays bounded: links grow longer instead.
    constexpr float kMaxColliders = 4096;
    // A length of 12 gives 13.2, so 14 links, with a Gap of 12 / 14, about 0.86.
    const float wanted = std::ceil(CurrentLength() * 1.1f);
    if (wanted >= kMaxColliders) return static_cast<int>(kMaxColliders);
    return wanted > 0 ? static_cast<int>(wanted) : 0;  // NaN: none
}

float SplineCollider::Gap() const {
    // Divides by the stored _count, not by Count(), so the spacing stretches with the spline while
    // the number of links stays fixed.
    return _count > 0 ? CurrentLength() / static_cast<float>(_count) : 0.0f;
}

void SplineCollider::SetPointPosition(rv::SceneObject& target, float distance) {
    rv::SplinePositioner* p = _positioner.get();
    if (!p) return;
    // The positioner is shared by all points, so the target must be switched before each
    // placement.
    p->setTarget(target);
    p->placeAt(distance);
}

void SplineCollider::UpdateCollider(int index, rv::Vec3 position, rv::Quat rotation) {
    rv::Rigidbody* body = Collider(index);
    if (!body) return;
    body->movePosition(position);
    body->moveRotation(rotation);
}

void SplineCollider::onFirstFrame() {
    _points.clear();
    _rigidbodies.clear();
    rv::World& w = world();
    rv::SceneObject& points = w.createObject("Points");
    points.transform().setParent(&transform(), true);
    rv::SceneObject& colliders = w.createObject("Colliders");
    colliders.transform().setParent(&transform(), true);

    _positioner.reset(getComponent<rv::SplinePositioner>());
    if (!_positioner)
        rv::Log::warning(object().name() + ": SplineCollider needs a SplinePositioner beside it");
    // Must be set before the loop, since Gap() returns 0 while _count is 0 and every point would
    // land at the spline's start.
    _count = Count();
    auto tmpl = rv::Assets::of(w).loadTemplate(kColliderTemplate);
    for (int i = 0; i < _count; ++i) {
        rv::SceneObject& point = w.createObject("Points " + std::to_string(i));
        point.transform().setParent(&points.transform(), true);
        _points.emplace_back(&point.transform());
        SetPointPosition(point, Gap() * static_cast<float>(i));

        rv::SceneObject* collider =
            tmpl ? rv::Assets::of(w).instantiate(*tmpl, rv::Vec3(0), rv::Quat(1, 0, 0, 0))
                 : nullptr;
        rv::Rigidbody* body = collider ? collider->getComponent<rv::Rigidbody>() : nullptr;
        if (collider) {
            collider->transform().setLocalScale({thickness, width, length});
            collider->transform().setParent(&colliders.transform(), true);
            // The first pose is written straight to the transform; later ones go through the body
            // in UpdateCollider.
            collider->transform().setPosition(point.transform().position() +
                                              rv::Vec3(0, offsetY, 0));
            collider->transform().setRotation(point.transform().rotation());
        }
        // A null body is stored too, which keeps index i the same in both lists; UpdateCollider
        // skips it.
        _rigidbodies.emplace_back(body);
    }
    // The baseline for stretching. It is not updated later, so each multiplier is relative to the
    // start and does not compound.
    _splineLength = CurrentLength();
    if (rv::SceneObject* t = w.find("TouchControl")) _touch.reset(t->getComponent<TouchControl>());
}

void SplineCollider::FollowSpline() {
    const float gap = Gap();
    for (size_t i = 0; i < _points.size(); ++i) {
        rv::Transform* point = _points[i].get();
        if (!point) continue;
        SetPointPosition(point->object(), gap * static_cast<float>(i));
        UpdateCollider(static_cast<int>(i), point->position() + rv::Vec3(0, offsetY, 0),
                       point->rotation());
    }
}

void SplineCollider::onPhysicsStep() {
    // A held pointer may be dragging this spline. At the end of the level the ground slides
    // away with no pointer held: the chain goes with it, so that no water is left lying on
    // ground that is no longer there.
    const TouchControl* touch = _touch.get();
    if (world().input().pointerHeld() || (touch && touch->GroundSliding())) FollowSpline();
    const float current = CurrentLength();
    // From a starting length of 10, a length of 11 changes no scale, while 13 gives a multiplier
    // of 1.3 and links 1.3 times as long. The test for a positive start also prevents a division
    // by zero.
    if (std::fabs(_splineLength - current) > 2.0f && _splineLength > 0) {
        _colliderSizeMultiplier = current / _splineLength;
        for (const auto& body : _rigidbodies)
            if (rv::Rigidbody* b = body.get())
                b->transform().setLocalScale({thickness, width, length * _colliderSizeMultiplier});
    }
}

}  // namespace Ground
