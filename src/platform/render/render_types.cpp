#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflection.h"

namespace rv {

void registerRenderTypes(TypeRegistry& r) {
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
    r.component<SpriteRenderer>("SpriteRenderer").field("color", &SpriteRenderer::color);
}

}  // namespace rv
