#include "goal/fill_amount.h"

#include "platform/base/log.h"
#include "platform/render/material_tweens.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_engine.h"

void FillAmount::onCreate() {
    meshRenderer.reset(getComponent<rv::MeshRenderer>());
}

rv::Material* FillAmount::TargetMaterial() {
    if (rv::MeshRenderer* r = meshRenderer.get()) return &r->material();
    rv::Log::warning(displayName() + ": no MeshRenderer on this object; the fill is not shown");
    return nullptr;
}

void FillAmount::Set(float fill, bool instant) {
    rv::Material* m = TargetMaterial();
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
    rv::Material* m = TargetMaterial();
    if (!m) return;
    rv::tweenFloat(rv::TweenEngine::of(world()), *m, Amount, val, seconds);
}
