#include "camera/camera_switch.h"

#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
#include "platform/scene/scene_object.h"

rv::Ref<CameraSwitch> CameraSwitch::_instance;

namespace {
void setActive(rv::Transform* t, bool active) {
    if (t) t->object().setActive(active);
}
void setNearClip(rv::Transform* t, float nearClip) {
    if (!t) return;
    if (auto* v = t->object().getComponent<rv::VirtualCamera>()) v->nearClip = nearClip;
}
}  // namespace

CameraSwitch::CameraSwitch() {
    exposeMethod("EnableCam1", [this] { EnableCam1(); });
    exposeMethod("EnableCam2", [this] { EnableCam2(); });
    exposeMethod("EnableEndCam", [this] { EnableEndCam(); });
}

void CameraSwitch::onFirstFrame() {
    rv::Transform& rig = transform();
    if (settings && settings->mobileBuild) {
        if (!rig.child(3) && !rig.child(4) && !rig.child(5)) {
            rv::Log::warning("Cameras for mobile view not found");
            return;
        }
        setActive(rig.child(1), false);
        _cam1.reset(rig.child(3));
        _goalCam.reset(rig.child(4));
        _endCam.reset(rig.child(5));
    } else {
        _cam1.reset(rig.child(0));
        _goalCam.reset(rig.child(1));
        _endCam.reset(rig.child(2));
    }
    EnableCam2();
    callLater("EnableCam1", timeBeforeSwitch);
}

void CameraSwitch::EnableCam2() {
    setActive(_cam1.get(), false);
    setNearClip(_goalCam.get(), -10.0f);
    setActive(_goalCam.get(), true);
    setActive(_endCam.get(), false);
}

void CameraSwitch::EnableCam1() {
    setActive(_cam1.get(), true);
    setNearClip(_cam1.get(), -10.0f);
    setActive(_goalCam.get(), false);
    setActive(_endCam.get(), false);
}

void CameraSwitch::EnableEndCam() {
    setActive(_cam1.get(), false);
    setActive(_goalCam.get(), false);
    setActive(_endCam.get(), true);
}
