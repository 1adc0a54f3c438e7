#include "platform/ui/image.h"

#include <algorithm>

#include "platform/render/quad_batch.h"
#include "platform/render/texture.h"
#include "platform/render/texture_library.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace rv {

void Image::drawUi(UiDrawContext& context) {
    const Texture* t =
        texture ? texture.get()
                : (sprite.empty() ? nullptr : TextureLibrary::of(world()).get(sprite).get());
    Color c = color;
    if (const Button* b = getComponent<Button>()) {
        const Color tint = b->currentTint();
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    c.a *= context.alpha;
    if (c.a <= 0) return;
    context.batch.setTexture(t);
    const Vec2 size = context.max - context.min;
    if (cover && t && t->width() > 0 && t->height() > 0 && size.x > 0 && size.y > 0) {
        // The share of the picture that shows along each axis: all of it along the axis that
        // binds, the middle of it along the other.
        const float picture = static_cast<float>(t->width()) / static_cast<float>(t->height());
        const float rect = size.x / size.y;
        const Vec2 shown = rect > picture ? Vec2(1, picture / rect) : Vec2(rect / picture, 1);
        const Vec2 from = (Vec2(1, 1) - shown) * 0.5f;
        context.batch.rect(context.min, context.max, 0, from, from + shown, c);
        return;
    }
    if (border <= 0 || !t || t->width() <= 0 || t->height() <= 0) {
        context.batch.rect(context.min, context.max, 0, {0, 0}, {1, 1}, c);
        return;
    }
    // Nine pieces: corners at their own size, edges stretched one way, the middle both ways.
    const float edge = std::min({border * context.scale, size.x * 0.5f, size.y * 0.5f});
    const Vec2 uvEdge(border / t->width(), border / t->height());
    const float xs[4] = {context.min.x, context.min.x + edge, context.max.x - edge, context.max.x};
    const float ys[4] = {context.min.y, context.min.y + edge, context.max.y - edge, context.max.y};
    const float us[4] = {0, uvEdge.x, 1 - uvEdge.x, 1};
    const float vs[4] = {0, uvEdge.y, 1 - uvEdge.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            context.batch.rect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, 0, {us[i], vs[j]},
                               {us[i + 1], vs[j + 1]}, c);
}

}  // namespace rv
