#include "camera/camera_switch.h"

#include <algorithm>

#include "ground/touch_control.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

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
    const bool phone = settings && settings->mobileBuild;
    if (phone && !rig.child(3) && !rig.child(4) && !rig.child(5)) {
        rv::Log::warning("Cameras for mobile view not found");
        return;
    }
    // The other set's views take no part: the director shows the newest active view, and views
    // left active from the scene would otherwise compete with the goal view of this set.
    for (int i = phone ? 0 : 3; i < (phone ? 3 : 6); ++i)
        setActive(rig.child(i), false);
    if (phone) {
        _cam1.reset(rig.child(3));
        _goalCam.reset(rig.child(4));
        _endCam.reset(rig.child(5));
        KeepWide(_cam1.get());
        KeepWide(_endCam.get());
    } else {
        _cam1.reset(rig.child(0));
        _goalCam.reset(rig.child(1));
        _endCam.reset(rig.child(2));
    }
    EnableCam2();
    callLater("EnableCam1", timeBeforeSwitch);
}

void CameraSwitch::KeepWide(rv::Transform* view) {
    if (!view) return;
    // The lens is on the view itself or below it (a play view may be a rig that carries it).
    if (auto* lens = view->object().getComponentInChildren<rv::VirtualCamera>(true))
        _wideViews.push_back({lens, lens->fieldOfView});
}

bool CameraSwitch::MeasureLevel() {
    rv::World& w = world();
    TouchControl* touch = w.findFirst<TouchControl>();
    if (!touch || touch->allSplinePoints->empty()) return false;
    float lo = touch->allSplinePoints->front().position.x, hi = lo;
    auto take = [&](float x) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    };
    for (const rv::SplineControlPoint& p : *touch->allSplinePoints)
        take(p.position.x);
    // The goal's walls, not all of it: its meter waits off to one side until the end.
    if (rv::Transform* goal = touch->goal.get()) {
        take(goal->position().x);
        for (rv::FluidCollider* c : goal->object().getComponentsInChildren<rv::FluidCollider>())
            take(c->transform().position().x);
    }
    for (rv::FluidEmitter* e : w.findAll<rv::FluidEmitter>())
        take(e->transform().position().x);
    _levelSpan = {lo - phoneFitMargin, hi + phoneFitMargin};
    return true;
}

void CameraSwitch::onFrame() {
    if (_wideViews.empty()) return;
    if (_levelSpan.x > _levelSpan.y && !MeasureLevel()) return;
    // Measured every frame: the screen may turn, and the play view follows the water.
    const rv::Vec2 screen = world().input().screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    for (WideView& v : _wideViews) {
        rv::VirtualCamera* lens = v.lens.get();
        if (!lens) continue;
        lens->fieldOfView = rv::fieldOfViewToShowWidth(
            v.fieldOfView, aspect, lens->transform().position(), _levelSpan.x, _levelSpan.y, 0.0f);
    }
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
