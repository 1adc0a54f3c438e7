/*
 * Creates a handle for each spline point and keeps its place, visibility, size and colour. Child k
 * of this object stands for point k, and every method relies on that match. The points must be
 * filled in before InitializeIcons runs, because their number decides how many handles are made.
 * Resting size is the authored scale times a screen factor that onFrame refreshes, and both the
 * popup tweens and the idle handles read it through OrigSize.
 */
#include "ground/spline_icons.h"

#include <algorithm>
#include <cmath>

#include "ground/handle_sprite.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

void SplineIcons::InitializeIcons() {
    if (!splineIcon) return;
    rv::Assets& assets = rv::Assets::of(world());
    for (size_t i = 0; i < splinePoints->size(); ++i)
        assets.instantiate(*splineIcon, &transform());
    // The first handle speaks for all: its scale and colour become the resting values that
    // SizeDecrease returns every handle to.
    if (rv::Transform* first = transform().child(0)) {
        _origSize = first->localScale();
        _origColor = HandleSprite::colorOf(first->object());
    }
}

void SplineIcons::SetIconPosition() {
    const float yOffset = settings ? settings->yPositionOffset : -0.5f;
    const float z = settings ? settings->zPosition : -1.25f;
    // Without settings the handles are still placed, using the fallback offsets, but stay hidden.
    const bool show = settings && settings->showGroundPoints;
    const int count = transform().childCount();
    for (int k = 0; k < count; ++k) {
        rv::SceneObject& handle = transform().child(k)->object();
        const bool immovable =
            std::find(immovablePoints.begin(), immovablePoints.end(), k) != immovablePoints.end();
        HandleSprite::setVisible(handle, !immovable && show);
        // A child beyond the last point still gets its visibility set but keeps its old position.
        if (k >= static_cast<int>(splinePoints->size())) continue;
        const rv::Vec3 p = (*splinePoints)[static_cast<size_t>(k)].position;
        const float x = k == 0 ? p.x + lastPointXOffset : p.x;
        handle.transform().setPosition({x, p.y + yOffset, z});
    }
}

// Writes into the shared vector instead of replacing the pointer, so other holders see the new
// points too.
void SplineIcons::SetSplinePosition(const std::vector<rv::SplineControlPoint>& points) {
    *splinePoints = points;
    SetIconPosition();
}

// The grow and the shrink of a handle may be asked for in one frame (a quick tap): the newer
// one takes over from whatever still runs, or both would pull at the handle at once.
void SplineIcons::stopTweens(rv::TweenEngine& tweens, rv::Transform& handle) {
    // Scale tweens belong to the transform and colour tweens to the sprite, so both targets have
    // to be killed.
    tweens.kill(&handle);
    if (auto* sprite = handle.object().getComponentInChildren<rv::SpriteRenderer>(true))
        tweens.kill(sprite);
}

void SplineIcons::SizeIncrease(int index) {
    rv::Transform* handle = transform().child(index);
    if (!handle) return;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    stopTweens(tweens, *handle);
    rv::tweenLocalScale(tweens, *handle, OrigSize() * upscale, duration).setEase(ease);
    // Marks the handle as held, so that onFrame does not reset its scale when the screen factor
    // changes.
    _popped = index;
    HandleSprite::tweenColor(tweens, handle->object(), color, duration);
}

void SplineIcons::SizeDecrease(int index) {
    rv::Transform* handle = transform().child(index);
    if (!handle) return;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    stopTweens(tweens, *handle);
    rv::tweenLocalScale(tweens, *handle, OrigSize(), duration).setEase(ease);
    // Shrinking one handle must not clear the mark of another that has popped up since.
    if (_popped == index) _popped = -1;
    HandleSprite::tweenColor(tweens, handle->object(), _origColor, duration);
}

// Measures the authored size, without the current factor, so the result does not feed back into
// itself.
float SplineIcons::ScreenFit() const {
    rv::Transform* first = transform().child(0);
    rv::Camera* camera = rv::Camera::main(world());
    if (!(minScreenSize > 0) || !first || !camera) return 1.0f;
    const rv::Input& input = world().input();
    const rv::Vec2 screen = input.screenSize();
    // The handle's width at rest, through the camera, where the first handle stands.
    float width = _origSize.x;
    if (auto* sprite = first->object().getComponentInChildren<rv::SpriteRenderer>(true))
        width *= sprite->size.x;
    const rv::Vec3 at = first->position();
    // Projects two points one handle width apart along world x and takes their horizontal distance
    // on screen.
    const float seen = std::abs(camera->worldToScreenPoint(at + rv::Vec3(width, 0, 0), screen).x -
                                camera->worldToScreenPoint(at, screen).x);
    const float wanted = minScreenSize * input.pointScale();
    // With minScreenSize 24 and a point scale of 2, 48 is wanted; a handle seen at 32 gets 1.5,
    // and one seen at 60 stays at 1. A seen width of 0 also gives 1, which avoids dividing by
    // zero.
    return seen > 0 && seen < wanted ? wanted / seen : 1.0f;
}

void SplineIcons::onFrame() {
    // The view may stand back or the screen turn: the handles keep their least size on screen.
    const float fit = ScreenFit();
    // Tiny changes are ignored, so the scales are not rewritten each frame.
    if (std::abs(fit - _screenFit) < 1e-4f) return;
    _screenFit = fit;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    for (int k = 0; k < transform().childCount(); ++k) {
        rv::Transform* handle = transform().child(k);
        // Writing the scale here would undo the popup or fight a running tween.
        if (k == _popped || tweens.isTweening(handle)) continue;
        handle->setLocalScale(OrigSize());
    }
}
