/*
 * Writes one shader number on the container's material, at once or through the tween engine. Both
 * methods ask for the material on each call and do nothing when there is none.
 */
#include "goal/fill_amount.h"

#include "platform/render/material.h"
#include "platform/render/material_tweens.h"
#include "platform/tween/tween_engine.h"

void FillAmount::Set(float fill, bool instant) {
    rv::Material* m = TargetMaterial("the fill");
    if (!m) return;
    if (instant) {
        m->setFloat(Amount, fill);
        return;
    }
    rv::tweenFloat(rv::TweenEngine::of(world()), *m, Amount, fill, duration)
        .setDelay(delay)
        .setEase(ease);
}

void FillAmount::SetEmpty(float val, float seconds) {
    rv::Material* m = TargetMaterial("the fill");
    if (!m) return;
    rv::tweenFloat(rv::TweenEngine::of(world()), *m, Amount, val, seconds);
}
