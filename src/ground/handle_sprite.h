#pragma once
// The drag handle's picture: shown or hidden, and its colour.
#include "platform/base/math.h"

namespace rv {
class SceneObject;
class Tweens;
}  // namespace rv

struct HandleSprite {
    static void setVisible(rv::SceneObject& handle, bool visible);
    static rv::Color colorOf(rv::SceneObject& handle);
    static void tweenColor(rv::Tweens& tweens, rv::SceneObject& handle, rv::Color to,
                           float seconds);
};
