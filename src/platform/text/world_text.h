#pragma once
// A text label standing in the scene, in its object's x-y plane (read from a camera in front of
// the level), drawn with the blended things. A leading effect tag animates its letters (see
// text_effect.h).
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/scene_drawable.h"
#include "platform/scene/component.h"
#include "platform/text/font.h"

namespace rv {

/// One letter as drawn: its corners in world space (bl, br, tr, tl), atlas rectangle and colour.
struct DrawnLetter {
    Vec3 corners[4];
    Vec2 uvMin, uvMax;
    Color color;
};

class WorldText : public Component, public SceneDrawable {
  public:
    /// May start with an effect tag ("<wave>Nice!"), which is not drawn.
    std::string text;
    Color color = Color::white();
    /// Letter height in world units before the object's scale. Usually 0.3 to 1.
    float size = 0.5f;
    /// Where the object's origin sits on the text: its left end, middle or right end (and
    /// always its vertical middle).
    TextAlign align = TextAlign::Center;
    std::string font;
    int order = 0;

    const Color& getColor() const { return color; }
    void setColor(const Color& c) { color = c; }

    bool drawVisible() const override { return isActiveAndEnabled() && !text.empty(); }
    Vec3 drawPosition() const override;
    int drawOrder() const override { return order; }
    void draw(SceneDrawContext& context) override;

    /// The letters as they are drawn in `face` at `time` seconds of game time.
    std::vector<DrawnLetter> drawnLetters(const Font& face, float time) const;
};

}  // namespace rv
