#include "goal/fill_color.h"

#include "platform/base/log.h"
#include "platform/render/material_tweens.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_engine.h"

void FillColor::onCreate() {
    meshRenderer.reset(getComponent<rv::MeshRenderer>());
}

void FillColor::Set(rv::Color color, bool instant) {
    rv::MeshRenderer* r = meshRenderer.get();
    if (!r) {
        rv::Log::warning(displayName() + ": no MeshRenderer on this object; the tint is not shown");
        return;
    }
    rv::Material& m = r->material();
    if (instant) {
        m.setColor(Tint, color);
        return;
    }
    rv::tweenColor(rv::TweenEngine::of(world()), m, Tint, color, duration)
        .setDelay(delay)
        .setEase(ease);
    _currentColor = color;
}
