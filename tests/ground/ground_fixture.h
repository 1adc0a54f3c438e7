#pragma once
// A small level for the touch control: a side-on camera, ground splines under "Ground", a goal,
// and pointer events given in world coordinates on the pointer plane.
#include <memory>
#include <vector>

#include "ground/settings_so.h"
#include "ground/touch_control.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"

namespace groundtest {

struct TouchFixture {
    rv::World world;
    std::shared_ptr<SettingsSO> settings = std::make_shared<SettingsSO>();
    rv::Camera* camera = nullptr;
    rv::SceneObject* groundObject = nullptr;
    rv::SceneObject* goalObject = nullptr;
    TouchControl* touch = nullptr;
    std::vector<rv::Spline*> splines;

    TouchFixture() {
        rv::Log::setEcho(false);
        rv::SceneObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<rv::Camera>();
        world.input().setScreenSize({1280, 720});
        groundObject = &world.createObject("Ground");
        goalObject = &world.createObject("Goal");
        goalObject->transform().setPosition({10, 0, 0});
    }

    /// A spline through points at these x (decreasing), at height y.
    rv::Spline& addSplineAt(const std::vector<float>& xs, float y = 0.0f, float z = 0.0f) {
        rv::SceneObject& o = world.createObject("Spline " + std::to_string(splines.size()));
        o.transform().setParent(&groundObject->transform());
        rv::Spline& s = o.addComponent<rv::Spline>();
        std::vector<rv::SplineControlPoint> pts(xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            rv::SplineControlPoint& p = pts[i];
            p.position = {xs[i], y, z};
            p.tangent = p.position + rv::Vec3(0.5f, 0, 0);
            p.tangent2 = p.position - rv::Vec3(0.5f, 0, 0);
            p.normal = {0, 1, 0};
        }
        s.setPoints(pts);
        splines.push_back(&s);
        return s;
    }
    /// A spline of `count` points from x = startX going left by `step`.
    rv::Spline& addSpline(int count, float startX, float step = 2.0f, float y = 0.0f) {
        std::vector<float> xs;
        for (int i = 0; i < count; ++i)
            xs.push_back(startX - step * static_cast<float>(i));
        return addSplineAt(xs, y);
    }

    /// Adds the touch control over the ground and the goal, not yet started.
    TouchControl& addTouch(
        TouchControl::PointSelection mode = TouchControl::PointSelection::nearestPoint) {
        rv::SceneObject& o = world.createObject("TouchControl");
        touch = &o.addComponent<TouchControl>();
        touch->settings = settings;
        touch->pointSelection = mode;
        touch->ground.reset(&groundObject->transform());
        touch->goal.reset(&goalObject->transform());
        return *touch;
    }
    /// Adds the touch control and runs its first frame.
    TouchControl& start(
        TouchControl::PointSelection mode = TouchControl::PointSelection::nearestPoint) {
        addTouch(mode);
        frame();
        return *touch;
    }

    /// The screen pixel under a point of the pointer plane z = -1.
    rv::Vec2 screenOf(rv::Vec2 world2) {
        const rv::Vec3 s =
            camera->worldToScreenPoint({world2.x, world2.y, -1.0f}, world.input().screenSize());
        return {s.x, s.y};
    }
    void press(rv::Vec2 at) { world.input().pointerPress(screenOf(at)); }
    void move(rv::Vec2 at) { world.input().pointerMove(screenOf(at)); }
    void release(rv::Vec2 at) { world.input().pointerRelease(screenOf(at)); }
    void frame(float dt = 1.0f / 60.0f) { world.step(dt); }
    rv::Vec3 pointOf(int spline, int local) {
        return splines[static_cast<size_t>(spline)]->getPointPosition(local);
    }
};

}  // namespace groundtest
