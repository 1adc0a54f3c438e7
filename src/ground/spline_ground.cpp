#include "ground/spline_ground.h"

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
    own->setPoint(0, _connectedPoint);
    if (enableFillerLeft)
        if (rv::Transform* a = _gapFillerA.get())
            a->setPosition(own->getPointPosition(own->pointCount() - 1));
    if (enableFillerRight)
        if (rv::Transform* b = _gapFillerB.get()) b->setPosition(_connectedPoint.position);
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
