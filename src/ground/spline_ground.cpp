#include "ground/spline_ground.h"

#include <algorithm>

#include "ground/spline_collider.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

namespace Ground {

void SplineGround::onCreate() {
    _spline.reset(getComponent<rv::Spline>());
}

void SplineGround::onEnable() {
    if (!connectedSpline) return;
    auto filler = rv::Assets::of(world()).loadTemplate("Prefabs/Spline/Gap Filler");
    if (!filler) return;
    if (enableFillerLeft)
        if (rv::SceneObject* a = rv::Assets::of(world()).instantiate(*filler, &transform()))
            _gapFillerA.reset(&a->transform());
    if (enableFillerRight)
        if (rv::SceneObject* b = rv::Assets::of(world()).instantiate(*filler, &transform()))
            _gapFillerB.reset(&b->transform());
}

void SplineGround::onFrame() {
    rv::Spline* other = connectedSpline.get();
    rv::Spline* own = _spline.get();
    if (!other || !own || other->pointCount() == 0 || own->pointCount() == 0) return;
    _connectedPoint = other->getPoint(other->pointCount() - 1);
    if (own->getPoint(0) != _connectedPoint) {
        own->setPoint(0, _connectedPoint);
        // The joint reshaped this spline (on the first frame, where the point was authored
        // apart from its neighbour's, or as the neighbour is dragged): the water meets the
        // ground as it is drawn, not as it was.
        if (auto* chain = getComponent<SplineCollider>()) chain->FollowSpline();
    }
    if (enableFillerLeft)
        if (rv::Transform* a = _gapFillerA.get())
            a->setPosition(own->getPointPosition(own->pointCount() - 1));
    if (enableFillerRight)
        if (rv::Transform* b = _gapFillerB.get()) b->setPosition(_connectedPoint.position);
    CoverJoint();
}

// A collider chain stops short of its spline's last point: its links sit at Gap x i for
// i < Count, so the last one ends about half a gap before the end. Where two splines meet at a
// sharp angle (a dragged joint makes a deep V), the water runs out through that bare stretch.
// One more link of the connected spline's chain, centred half a link back from the joint and
// turned along the spline there, closes the ground. It follows the spline every frame.
void SplineGround::CoverJoint() {
    rv::Spline* other = connectedSpline.get();
    SplineCollider* chain = other ? other->object().getComponent<SplineCollider>() : nullptr;
    if (!chain || chain->ColliderCount() == 0) return;  // the chain is laid on its first frame
    rv::World& w = world();
    bool placeAtOnce = false;
    if (!_jointPoint) {
        rv::SceneObject& point = w.createObject("Joint Point");
        point.transform().setParent(&transform(), true);
        _jointPoint.reset(&point.transform());
        rv::Assets& assets = rv::Assets::of(w);
        if (auto link = assets.loadTemplate("Prefabs/Spline/Collider"))
            if (rv::SceneObject* o = assets.instantiate(*link, rv::Vec3(0), rv::Quat(1, 0, 0, 0))) {
                o->setName("Joint Link");
                o->transform().setParent(&transform(), true);
                _jointLink.reset(o->getComponent<rv::Rigidbody>());
            }
        placeAtOnce = true;
    }
    rv::Rigidbody* link = _jointLink.get();
    rv::Transform* point = _jointPoint.get();
    if (!link || !point) return;
    const float linkLength = chain->length * chain->SizeMultiplier();
    const float splineLength = chain->Gap() * static_cast<float>(chain->ColliderCount());
    chain->SetPointPosition(point->object(), std::max(0.0f, splineLength - linkLength / 2));
    const rv::Vec3 position = point->position() + rv::Vec3(0, chain->offsetY, 0);
    link->transform().setLocalScale({chain->thickness, chain->width, linkLength});
    if (placeAtOnce) {
        link->transform().setPosition(position);
        link->transform().setRotation(point->rotation());
    } else {
        link->movePosition(position);
        link->moveRotation(point->rotation());
    }
}

void EndCylinders::onFirstFrame() {
    _spline.reset(getComponent<rv::Spline>());
    _cylinder1.reset(transform().child(0));
    _cylinder2.reset(transform().child(1));
}

void EndCylinders::onFrame() {
    rv::Spline* spline = _spline.get();
    if (!spline) return;
    _splinePoints = spline->getPoints();
    SetCylinderPositions();
}

void EndCylinders::SetCylinderPositions() {
    rv::Transform* a = _cylinder1.get();
    rv::Transform* b = _cylinder2.get();
    if (!a || !b || _splinePoints.empty()) return;
    a->setPosition(_splinePoints.front().position);
    b->setPosition(_splinePoints.back().position);
}

GroundMaskMove::GroundMaskMove() {
    exposeMethod("Move", [this] { Move(); });
}

void GroundMaskMove::Move() {
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    rv::tweenLocalPositionX(tweens, transform(), xPos, time);  // the library's default easing
}

}  // namespace Ground
