/*
 * Draws one label as textured quads in the rectangle of its draw context. The effect tag is split
 * off first, the rest is laid out in the font's own pixels, and one scale and origin then carry
 * the posed corners into the context's coordinates. Outline and fill share the same letter loop
 * and differ only in offset and colour.
 */
#include "platform/text/label.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/quad_batch.h"
#include "platform/scene/world.h"
#include "platform/text/font_library.h"
#include "platform/text/text_effect.h"

namespace rv {

void Label::drawUi(UiDrawContext& context) {
    const Font* f = FontLibrary::of(world()).get(font);
    if (!f) return;
    Color c = color;
    c.a *= context.alpha;
    if (c.a <= 0) return;
    const TaggedText tagged = splitTextEffect(text);
    const TextLayout layout = f->layout(tagged.body, align);
    // The larger of the canvas size and the minimum wins: 36 units at a scale of 0.25 give 9
    // pixels, so a minimum of 18 points at one pixel a point raises them to 18.
    const float pixels =
        std::max(fontSize * context.scale, minPointSize * context.world.input().pointScale());
    const float s = pixels / f->pixelHeight();
    const float boxW = context.max.x - context.min.x;
    const float x0 = align == TextAlign::Left     ? context.min.x
                     : align == TextAlign::Center ? context.min.x + (boxW - layout.width * s) * 0.5f
                                                  : context.max.x - layout.width * s;
    // The block's middle on the rectangle's middle.
    const float y0 =
        (context.min.y + context.max.y) * 0.5f - (layout.top + layout.bottom) * 0.5f * s;
    context.batch.setTexture(f->atlas().get());
    const float time = static_cast<float>(world().time().time);
    // The outline first (the letters again in eight directions around themselves), then the
    // letters.
    Color oc = outlineColor;
    oc.a *= context.alpha;
    const int passes = oc.a > 0 && outlineWidth > 0 ? 9 : 1;
    // Passes 0 to 7 are the outline and pass 8 is the fill; without an outline only pass 8 runs.
    for (int pass = passes == 9 ? 0 : 8; pass < 9; ++pass) {
        const float a = static_cast<float>(pass) * 0.785398163f;
        const Vec2 offset =
            pass < 8 ? Vec2(std::cos(a), std::sin(a)) * outlineWidth * context.scale : Vec2(0.0f);
        for (size_t i = 0; i < layout.glyphs.size(); ++i) {
            const GlyphQuad& g = layout.glyphs[i];
            const LetterPose pose = letterPose(tagged.effect, static_cast<int>(i), time);
            Vec2 posed[4];
            posedCorners(g, pose, f->pixelHeight(), posed);
            Vec3 corners[4];
            for (int k = 0; k < 4; ++k)
                corners[k] = {x0 + offset.x + posed[k].x * s, y0 + offset.y + posed[k].y * s, 0};
            const Color letter = pose.colorOn(c);
            Color drawn = letter;
            if (pass < 8) {
                drawn = oc;
                // Dividing by the label's alpha leaves only the pose's, so the outline fades with
                // its letter: 0.2 / 0.5 gives 0.4.
                drawn.a *= letter.a / (c.a > 0 ? c.a : 1.0f);
            }
            context.batch.quad(corners, g.uvMin, g.uvMax, drawn);
        }
    }
}

}  // namespace rv
