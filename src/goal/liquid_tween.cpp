/*
 * Takes the renderer from its own object at creation and lends out that renderer's material;
 * callers must handle nullptr.
 */
#include "goal/liquid_tween.h"

#include <string>

#include "platform/base/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"

// An override must still call this, or the renderer is not looked up.
void LiquidTween::onCreate() {
    meshRenderer.reset(getComponent<rv::MeshRenderer>());
}

rv::Material* LiquidTween::TargetMaterial(std::string_view what) {
    if (rv::MeshRenderer* r = meshRenderer.get()) return &r->material();
    rv::Log::warning(displayName() + ": no MeshRenderer on this object; " + std::string(what) +
                     " is not shown");
    return nullptr;
}
