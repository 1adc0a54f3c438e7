/*
 * Drives four props that start on their first frame: a tappable switch and its pipe, a spinning
 * wheel, a delayed push and a render-queue setter. A tap goes from onFrame to Switch, which plays
 * the punch and the sound, then hands the next angle to the pipe. Turns, punches and the wheel's
 * spin are all tweens of the world's TweenEngine.
 */
#include "props/pipe_rotate.h"

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"
#include "props/tap_ray.h"

void PipeRotate::Rotate(float angle) {
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    rv::Transform* t = &transform();
    // A turn in progress is killed first, so that two tweens do not drive the same rotation.
    if (tweens.isTweening(t)) tweens.kill(t);
    // An absolute target, the short way round, with the library's default ease.
    rv::tweenLocalRotation(tweens, transform(), rv::quatFromEulerDegrees({0, 0, angle}),
                           rotationDuration);
}

void PipeRotationSwitch::onFirstFrame() {
    _index = 0;
    _camera.reset(rv::Camera::main(world()));
    // The search starts at the parent, so the pipe can be a sibling of the switch.
    rv::Transform* parent = transform().parent();
    rv::SceneObject& around = parent ? parent->object() : object();
    _pipe.reset(around.getComponentInChildren<PipeRotate>());
}

void PipeRotationSwitch::onFrame() {
    if (!world().input().pointerDown()) return;
    rv::SceneObject* hit = TapRay::Hit(world(), _camera.get(), raycastRange);
    // One tap advances only the switch it hit, and only once: the switch that was hit answers
    // it, the others ignore it.
    if (hit != &object() || !hit->compareTag("PipeSwitch")) return;
    Switch();
    rv::Log::info("Tapped");
}

void PipeRotationSwitch::Switch() {
    PunchScale();
    rv::Audio::of(world()).play("switch");
    // An empty list has to leave here, since the modulo below would divide by zero.
    if (angles.empty()) {
        rv::Log::warning("Angle for pipe rotation not found");
        return;
    }
    if (PipeRotate* pipe = _pipe.get()) pipe->Rotate(angles[static_cast<size_t>(_index)]);
    // The list wraps: with angles 0, 90 and 180, the fourth tap gives 0 again.
    _index = (_index + 1) % static_cast<int>(angles.size());
}

void PipeRotationSwitch::PunchScale() {
    rv::punchLocalScale(rv::TweenEngine::of(world()), transform(), punchForce, punchDuration, 10,
                        1.0f);
}

void WaterWheel::Play() {
    rv::tweenLocalRotationBy(rv::TweenEngine::of(world()), transform(), {0, 0, 360}, duration)
        .setEase(rv::Ease::Linear)
        .setLoops(rv::Tween::kForever, rv::LoopType::Incremental);
}

AddForce::AddForce() {
    // onFirstFrame schedules the push by this name, so the two strings must stay the same.
    exposeMethod("Force", [this] { Force(); });
}

void AddForce::onFirstFrame() {
    _rb.reset(getComponent<rv::Rigidbody>());
    callLater("Force", delay);
}

void AddForce::Force() {
    if (rv::Rigidbody* rb = _rb.get())
        rb->addForce(force * world().time().deltaTime, rv::ForceMode::Force);
}

void MaskObject::onFirstFrame() {
    for (const auto& ref : meshRenderers)
        if (rv::MeshRenderer* r = ref.get()) r->material().renderQueue = renderQueue;
}
