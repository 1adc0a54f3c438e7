/*
 * Reaches the sprite on a handle or below it to switch it, read its colour or fade it; a handle
 * without a sprite is left alone and reads as white.
 */
#include "ground/handle_sprite.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/property_tweens.h"

void HandleSprite::setVisible(rv::SceneObject& handle, bool visible) {
    if (auto* sprite = handle.getComponentInChildren<rv::SpriteRenderer>(true))
        sprite->setEnabled(visible);
}

rv::Color HandleSprite::colorOf(rv::SceneObject& handle) {
    auto* sprite = handle.getComponentInChildren<rv::SpriteRenderer>(true);
    return sprite ? sprite->color : rv::Color::white();
}

void HandleSprite::tweenColor(rv::Tweens& tweens, rv::SceneObject& handle, rv::Color to,
                              float seconds) {
    auto* sprite = handle.getComponentInChildren<rv::SpriteRenderer>(true);
    if (!sprite) return;
    // The tween runs on the sprite, not on the handle's transform, so stopping it means killing
    // tweens by the sprite, as SplineIcons::stopTweens does.
    rv::tweenProperty(tweens, *sprite, &rv::SpriteRenderer::getColor, &rv::SpriteRenderer::setColor,
                      to, seconds);
}
