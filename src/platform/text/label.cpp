#include "platform/text/label.h"

#include "platform/render/quad_batch.h"
#include "platform/text/font_library.h"

namespace rv {

void Label::drawUi(UiDrawContext& context) {
    const Font* f = FontLibrary::of(world()).get(font);
    if (!f) return;
    Color c = color;
    c.a *= context.alpha;
    if (c.a <= 0) return;
    const TextLayout layout = f->layout(text, align);
    const float s = fontSize * context.scale / f->pixelHeight();
    const float boxW = context.max.x - context.min.x;
    const float x0 = align == TextAlign::Left     ? context.min.x
                     : align == TextAlign::Center ? context.min.x + (boxW - layout.width * s) * 0.5f
                                                  : context.max.x - layout.width * s;
    // The block's middle on the rectangle's middle.
    const float y0 =
        (context.min.y + context.max.y) * 0.5f - (layout.top + layout.bottom) * 0.5f * s;
    context.batch.setTexture(f->atlas().get());
    for (const GlyphQuad& g : layout.glyphs)
        context.batch.rect({x0 + g.min.x * s, y0 + g.min.y * s},
                           {x0 + g.max.x * s, y0 + g.max.y * s}, 0, g.uvMin, g.uvMax, c);
}

}  // namespace rv
