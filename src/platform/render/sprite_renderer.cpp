/*
 * Draws a sprite as one tinted quad in the blended pass, placed by its object's transform.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/quad_batch.h"
#include "platform/render/texture.h"
#include "platform/render/texture_library.h"
#include "platform/scene/scene_object.h"

namespace rv {

Vec3 SpriteRenderer::drawPosition() const {
    return transform().position();
}

void SpriteRenderer::draw(SceneDrawContext& context) {
    // The raw pointer stays valid after the temporary shared_ptr is gone, because the library's
    // map holds its own reference.
    const Texture* t =
        texture ? texture.get()
                : (sprite.empty() ? nullptr : TextureLibrary::of(world()).get(sprite).get());
    const Mat4 m = transform().localToWorld();
    const Vec2 h = size * 0.5f;
    // A size of 2 by 1 gives local corners from (-1, -0.5) to (1, 0.5).
    const Vec3 corners[4] = {Vec3(m * Vec4(-h.x, -h.y, 0, 1)), Vec3(m * Vec4(h.x, -h.y, 0, 1)),
                             Vec3(m * Vec4(h.x, h.y, 0, 1)), Vec3(m * Vec4(-h.x, h.y, 0, 1))};
    context.batch.setTexture(t);
    context.batch.quad(corners, {0, 0}, {1, 1}, color);
}

}  // namespace rv
