/*
 * Grows an object from zero to the scale it had at creation each time Play is called, directly or
 * by name.
 */
#include "goal/popup.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

Popup::Popup() {
    exposeMethod("Play", [this] { Play(); });
}

// The scale must be read before onFirstFrame zeroes it, or Play would grow to nothing.
void Popup::onCreate() {
    _originalScale = transform().localScale();
}

void Popup::onFirstFrame() {
    if (startHidden) transform().setLocalScale({0, 0, 0});
}

void Popup::Play() {
    transform().setLocalScale({0, 0, 0});
    rv::tweenLocalScale(rv::TweenEngine::of(world()), transform(), _originalScale, duration)
        .setDelay(delay)
        .setEase(ease);
}
