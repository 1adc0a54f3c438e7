/*
 * Writes the tint on the container's material, at once or by a tween, and records the colour only
 * for a tween; without a material nothing is written or recorded.
 */
#include "goal/fill_color.h"

#include "platform/render/material.h"
#include "platform/render/material_tweens.h"
#include "platform/tween/tween_engine.h"

void FillColor::Set(rv::Color color, bool instant) {
    rv::Material* m = TargetMaterial("the tint");
    if (!m) return;
    if (instant) {
        m->setColor(Tint, color);
        return;
    }
    rv::tweenColor(rv::TweenEngine::of(world()), *m, Tint, color, duration)
        .setDelay(delay)
        .setEase(ease);
    _currentColor = color;
}
