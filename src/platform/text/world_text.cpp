#include "platform/text/world_text.h"

#include "platform/render/quad_batch.h"
#include "platform/scene/scene_object.h"
#include "platform/text/font_library.h"

namespace rv {

Vec3 WorldText::drawPosition() const {
    return transform().position();
}

void WorldText::draw(SceneDrawContext& context) {
    const Font* f = FontLibrary::of(world()).get(font);
    if (!f) return;
    const TextLayout layout = f->layout(text, align);
    const float s = size / f->pixelHeight();
    const float x0 = align == TextAlign::Left     ? 0
                     : align == TextAlign::Center ? -layout.width * 0.5f
                                                  : -layout.width;
    const float y0 = -(layout.top + layout.bottom) * 0.5f;
    const Mat4 m = transform().localToWorld();
    auto at = [&](float x, float y) { return Vec3(m * Vec4((x0 + x) * s, (y0 + y) * s, 0, 1)); };
    context.batch.setTexture(f->atlas().get());
    for (const GlyphQuad& g : layout.glyphs) {
        const Vec3 corners[4] = {at(g.min.x, g.min.y), at(g.max.x, g.min.y), at(g.max.x, g.max.y),
                                 at(g.min.x, g.max.y)};
        context.batch.quad(corners, g.uvMin, g.uvMax, color);
    }
}

}  // namespace rv
