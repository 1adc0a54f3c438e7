/*
 * Draws a text in the plane of its object. Each draw first measures how high a letter would stand
 * on screen and derives an enlargement from it, then builds the posed letters in world space, and
 * last sends them to the batch, outline copies before fill. Building the letters does not touch
 * the batch or the camera: the view affects them only through the enlargement passed in.
 */
#include "platform/text/world_text.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/quad_batch.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/font_library.h"
#include "platform/text/text_effect.h"

namespace rv {

Vec3 WorldText::drawPosition() const {
    return transform().position();
}

float WorldText::screenEnlargement(const Camera& camera, Vec2 screen, float pointScale) const {
    // The negated comparisons let NaN end here as well.
    if (!(minScreenHeight > 0) || !(screen.y > 0)) return 1.0f;
    // The letter height's two ends, through the camera.
    const Vec3 origin = transform().position();
    const Vec3 top = origin + transform().up() * (size * transform().lossyScale().y);
    const float seen = std::abs(camera.worldToScreenPoint(top, screen).y -
                                camera.worldToScreenPoint(origin, screen).y);
    const float wanted = minScreenHeight * pointScale;
    // A letter seen 12 pixels high with 20 wanted is enlarged by 20 / 12, about 1.67. A seen
    // height of 0, as for an object scaled flat, would divide by zero and gives 1 instead.
    return seen > 0 && seen < wanted ? wanted / seen : 1.0f;
}

std::vector<DrawnLetter> WorldText::drawnLetters(const Font& face, float time,
                                                 float enlargement) const {
    const TaggedText tagged = splitTextEffect(text);
    const TextLayout layout = face.layout(tagged.body, align);
    // From font pixels to the object's units; the object's own scale comes later, through m. As x0
    // and y0 are multiplied by s too, the enlargement spreads the text about the origin and keeps
    // its alignment.
    const float s = size * enlargement / face.pixelHeight();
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
    const Input& input = world().input();
    const float enlarge = screenEnlargement(context.camera, input.screenSize(), input.pointScale());
    const std::vector<DrawnLetter> letters = drawnLetters(*f, time, enlarge);
    context.batch.setTexture(f->atlas().get());
    if (outlineColor.a > 0) {
        // The letters drawn again around themselves, in eight directions, under the fill.
        const float width = outlineWidth * size * enlarge * transform().lossyScale().y;
        // The corners are already in world space, so width has the object's scale in it: a share
        // of 0.08 on letters of size 0.5 at scale 3 makes 0.12 units.
        const Vec3 right = transform().right() * width, up = transform().up() * width;
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 0.785398163f;
            const Vec3 offset = right * std::cos(a) + up * std::sin(a);
            // Every outline quad is sent before the first fill quad, so a letter's outline does
            // not cover its neighbour's fill.
            for (const DrawnLetter& d : letters) {
                Vec3 corners[4];
                for (int c = 0; c < 4; ++c)
                    corners[c] = d.corners[c] + offset;
                Color oc = outlineColor;
                // This alpha combines the text's own with the pose's, so the outline fades with
                // either.
                oc.a *= d.color.a;
                context.batch.quad(corners, d.uvMin, d.uvMax, oc);
            }
        }
    }
    for (const DrawnLetter& d : letters)
        context.batch.quad(d.corners, d.uvMin, d.uvMax, d.color);
}

}  // namespace rv
