/*
 * Describes the drawing components and the material asset to the type registry, pairing a text
 * name with a member pointer for each exposed field. It holds no state; registerRenderTypes()
 * fills the registry it is given, and members not listed here are not registered by it.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflection.h"

namespace rv {

void registerRenderTypes(TypeRegistry& r) {
    // The strings are independent of the C++ names. Renaming a member leaves scene files working
    // as long as its string stays, while changing a string breaks the files that use it.
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
    r.component<SpriteRenderer>("SpriteRenderer")
        .field("color", &SpriteRenderer::color)
        .field("sprite", &SpriteRenderer::sprite)
        .field("size", &SpriteRenderer::size)
        .field("order", &SpriteRenderer::order);
    r.enumeration<MeshShape>({{"Quad", MeshShape::Quad},
                              {"Box", MeshShape::Box},
                              {"Sphere", MeshShape::Sphere},
                              {"Cylinder", MeshShape::Cylinder},
                              {"Capsule", MeshShape::Capsule},
                              {"Glass", MeshShape::Glass},
                              {"Torus", MeshShape::Torus}});
    // Registered as an asset and not as a component, since a material is referred to by renderers
    // rather than attached to an object.
    r.asset<Material>("Material")
        .field("shader", &Material::shader)
        .field("renderQueue", &Material::renderQueue)
        .field("properties", &Material::properties);
    // The text name "material" leads to the member sharedMaterialAsset, so the two names differ
    // here.
    r.component<MeshRenderer>("MeshRenderer")
        .field("shape", &MeshRenderer::shape)
        .field("material", &MeshRenderer::sharedMaterialAsset);
    r.component<LineRenderer>("LineRenderer")
        .field("positions", &LineRenderer::positions)
        .field("worldSpace", &LineRenderer::worldSpace)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("loop", &LineRenderer::loop)
        .field("order", &LineRenderer::order);
    // Of these fields count alone is given a range, 0 to 10000; it sets how many pieces one play()
    // adds. The "Play" method is not listed because the component's constructor exposes it.
    r.component<ParticleEffect>("ParticleEffect")
        .field("count", &ParticleEffect::count, {0, 10000})
        .field("speedMin", &ParticleEffect::speedMin)
        .field("speedMax", &ParticleEffect::speedMax)
        .field("spreadDegrees", &ParticleEffect::spreadDegrees)
        .field("gravity", &ParticleEffect::gravity)
        .field("drag", &ParticleEffect::drag)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("fadeTime", &ParticleEffect::fadeTime)
        .field("size", &ParticleEffect::size)
        .field("spinDegrees", &ParticleEffect::spinDegrees)
        .field("colors", &ParticleEffect::colors)
        .field("playOnStart", &ParticleEffect::playOnStart)
        .field("seed", &ParticleEffect::seed);
}

}  // namespace rv
