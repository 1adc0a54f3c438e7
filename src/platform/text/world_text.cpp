#include "platform/text/world_text.h"

#include "platform/render/quad_batch.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/font_library.h"
#include "platform/text/text_effect.h"

namespace rv {

Vec3 WorldText::drawPosition() const {
    return transform().position();
}

std::vector<DrawnLetter> WorldText::drawnLetters(const Font& face, float time) const {
    const TaggedText tagged = splitTextEffect(text);
    const TextLayout layout = face.layout(tagged.body, align);
    const float s = size / face.pixelHeight();
    const float x0 = align == TextAlign::Left     ? 0
                     : align == TextAlign::Center ? -layout.width * 0.5f
                                                  : -layout.width;
    const float y0 = -(layout.top + layout.bottom) * 0.5f;
    const Mat4 m = transform().localToWorld();
    std::vector<DrawnLetter> out;
    out.reserve(layout.glyphs.size());
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const GlyphQuad& g = layout.glyphs[i];
        const LetterPose pose = letterPose(tagged.effect, static_cast<int>(i), time);
        Vec2 corners[4];
        posedCorners(g, pose, face.pixelHeight(), corners);
        DrawnLetter& d = out.emplace_back();
        for (int k = 0; k < 4; ++k)
            d.corners[k] = Vec3(m * Vec4((x0 + corners[k].x) * s, (y0 + corners[k].y) * s, 0, 1));
        d.uvMin = g.uvMin;
        d.uvMax = g.uvMax;
        d.color = pose.colorOn(color);
    }
    return out;
}

void WorldText::draw(SceneDrawContext& context) {
    const Font* f = FontLibrary::of(world()).get(font);
    if (!f) return;
    const float time = static_cast<float>(world().time().time);
    context.batch.setTexture(f->atlas().get());
    for (const DrawnLetter& d : drawnLetters(*f, time))
        context.batch.quad(d.corners, d.uvMin, d.uvMax, d.color);
}

}  // namespace rv
