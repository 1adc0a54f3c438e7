#include "platform/director/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/ease.h"

namespace rv {

void VirtualCamera::onEnable() {
    liveSince_ = world().time().frameCount;
    CameraDirector::of(world());  // make sure someone drives the main camera
}

void CameraDirector::lateFrame(float /*dt*/) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : world_.findAll<VirtualCamera>())
        if (v->isActiveAndEnabled() && (!best || v->liveSince() >= best->liveSince())) best = v;
    Camera* main = Camera::main(world_);
    if (!best || !main) return;
    Transform& cam = main->transform();
    if (best != live_.get()) {
        // A new live camera: blend from wherever the main camera is now (a first one cuts).
        fromPosition_ = cam.position();
        fromRotation_ = cam.rotation();
        fromFov_ = main->fieldOfView;
        blendLeft_ = live_ ? blendSeconds : 0.0f;
        live_.reset(best);
    }
    const Vec3 targetPos = best->transform().position();
    const Quat targetRot = best->transform().rotation();
    // Real time, so a paused game still settles its view.
    const float dt = world_.time().unscaledDeltaTime;
    if (blendLeft_ > 0 && blendSeconds > 0) {
        blendLeft_ = std::max(0.0f, blendLeft_ - dt);
        const float t = evaluateEase(Ease::InOutSine, 1.0f - blendLeft_ / blendSeconds);
        cam.setPosition(glm::mix(fromPosition_, targetPos, t));
        cam.setRotation(glm::slerp(fromRotation_, targetRot, t));
        main->fieldOfView = fromFov_ + (best->fieldOfView - fromFov_) * t;
    } else {
        cam.setPosition(targetPos);
        cam.setRotation(targetRot);
        main->fieldOfView = best->fieldOfView;
    }
    if (best->nearClip > 0) main->nearClip = best->nearClip;
}

}  // namespace rv
