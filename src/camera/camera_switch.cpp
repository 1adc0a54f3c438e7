#include "camera/camera_switch.h"

#include <algorithm>
#include <cmath>

#include "camera/camera_follow.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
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
    } else {
        _cam1.reset(rig.child(0));
        _goalCam.reset(rig.child(1));
        _endCam.reset(rig.child(2));
    }
    // A framed play view shows the whole level: the rig no longer wanders after the water,
    // unless the level is wider than a screen and its view follows.
    if (rv::Transform* play = _cam1.get())
        if (playBoundsMin.x < playBoundsMax.x && playBoundsMin.y < playBoundsMax.y && !playFollow)
            if (auto* follow = play->object().getComponent<CameraFollow>())
                follow->setEnabled(false);
    FrameViews();
    EnableCam2();
    callLater("EnableCam1", timeBeforeSwitch);
}

void CameraSwitch::FrameViews() {
    const rv::Vec2 screen = world().input().screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const struct {
        rv::Transform* view;
        rv::Vec2 min, max;
        float topClear;
    } views[] = {{_cam1.get(), playBoundsMin, playBoundsMax, frameTopClear},
                 {_goalCam.get(), goalBoundsMin, goalBoundsMax, 0.0f},
                 {_endCam.get(), endBoundsMin, endBoundsMax, frameTopClear}};
    for (const auto& v : views) {
        if (!v.view || !(v.min.x < v.max.x && v.min.y < v.max.y)) continue;
        // The lens is on the view itself or below it (a play view may be a rig that carries it).
        auto* lens = v.view->object().getComponentInChildren<rv::VirtualCamera>(true);
        if (!lens) continue;
        if (v.view == _cam1.get() && playFollow) {
            FrameFollowView(*v.view, *lens, aspect);
            continue;
        }
        lens->transform().setPosition(
            rv::eyeToFrame(v.min, v.max, 0.0f, lens->fieldOfView, aspect, frameFill, v.topClear));
    }
}

void CameraSwitch::FrameFollowView(rv::Transform& rig, rv::VirtualCamera& lens, float aspect) {
    // A window of the level's full height and at least `playFollowWidth` wide, standing in
    // the middle: that sets how far back the view stands and its height.
    const float width = playBoundsMax.x - playBoundsMin.x;
    const float middle = (playBoundsMin.x + playBoundsMax.x) * 0.5f;
    const float window = std::clamp(playFollowWidth, 0.0f, width) * 0.5f;
    const rv::Vec3 eye =
        rv::eyeToFrame({middle - window, playBoundsMin.y}, {middle + window, playBoundsMax.y}, 0.0f,
                       lens.fieldOfView, aspect, frameFill, frameTopClear);
    // Half the width the view sees on the ground's plane; the rig stays where that much of the
    // level lies on either side of it.
    const float seen = -eye.z * std::tan(0.5f * lens.fieldOfView * rv::kDegToRad) * aspect;
    _followRange = {playBoundsMin.x + seen, playBoundsMax.x - seen};
    if (_followRange.x >= _followRange.y) _followRange = {middle, middle};
    if (auto* follow = rig.object().getComponent<CameraFollow>()) follow->xLimits = _followRange;
    rv::Vec3 at = rig.position();
    at.x = std::clamp(at.x, _followRange.x, _followRange.y);
    rig.setPosition(at);
    lens.transform().setPosition({at.x, eye.y, eye.z});
}

void CameraSwitch::onFrame() {
    // Every frame: the screen may be resized or the phone turned.
    FrameViews();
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
