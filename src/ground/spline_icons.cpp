#include "ground/spline_icons.h"

#include <algorithm>

#include "ground/handle_sprite.h"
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
    if (rv::Transform* first = transform().child(0)) {
        _origSize = first->localScale();
        _origColor = HandleSprite::colorOf(first->object());
    }
}

void SplineIcons::SetIconPosition() {
    const float yOffset = settings ? settings->yPositionOffset : -0.5f;
    const float z = settings ? settings->zPosition : -1.25f;
    const bool show = settings && settings->showGroundPoints;
    const int count = transform().childCount();
    for (int k = 0; k < count; ++k) {
        rv::SceneObject& handle = transform().child(k)->object();
        const bool immovable =
            std::find(immovablePoints.begin(), immovablePoints.end(), k) != immovablePoints.end();
        HandleSprite::setVisible(handle, !immovable && show);
        if (k >= static_cast<int>(splinePoints->size())) continue;
        const rv::Vec3 p = (*splinePoints)[static_cast<size_t>(k)].position;
        const float x = k == 0 ? p.x + lastPointXOffset : p.x;
        handle.transform().setPosition({x, p.y + yOffset, z});
    }
}

void SplineIcons::SetSplinePosition(const std::vector<rv::SplineControlPoint>& points) {
    *splinePoints = points;
    SetIconPosition();
}

// The grow and the shrink of a handle may be asked for in one frame (a quick tap): the newer
// one takes over from whatever still runs, or both would pull at the handle at once.
void SplineIcons::stopTweens(rv::TweenEngine& tweens, rv::Transform& handle) {
    tweens.kill(&handle);
    if (auto* sprite = handle.object().getComponentInChildren<rv::SpriteRenderer>(true))
        tweens.kill(sprite);
}

void SplineIcons::SizeIncrease(int index) {
    rv::Transform* handle = transform().child(index);
    if (!handle) return;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    stopTweens(tweens, *handle);
    rv::tweenLocalScale(tweens, *handle, _origSize * upscale, duration).setEase(ease);
    HandleSprite::tweenColor(tweens, handle->object(), color, duration);
}

void SplineIcons::SizeDecrease(int index) {
    rv::Transform* handle = transform().child(index);
    if (!handle) return;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    stopTweens(tweens, *handle);
    rv::tweenLocalScale(tweens, *handle, _origSize, duration).setEase(ease);
    HandleSprite::tweenColor(tweens, handle->object(), _origColor, duration);
}
