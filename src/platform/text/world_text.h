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

class Camera;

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
    /// Drawn around every letter, so the text reads on any background; a zero alpha draws none.
    Color outlineColor{0, 0, 0, 0};
    /// The outline's thickness as a share of the letter height. Usually 0.05 to 0.12.
    float outlineWidth = 0.08f;
    /// Letters are drawn at least this many points high on screen (a CSS pixel in a browser),
    /// however far the view stands back: 0 leaves them at their size in the world.
    float minScreenHeight = 0.0f;

    const Color& getColor() const { return color; }
    void setColor(const Color& c) { color = c; }

    /// How much the letters are enlarged about the object's origin, as seen by `camera` on a
    /// view of `screen` pixels with `pointScale` pixels a point: 1 when their world size is
    /// enough to stand `minScreenHeight` points high.
    float screenEnlargement(const Camera& camera, Vec2 screen, float pointScale) const;

    bool drawVisible() const override { return isActiveAndEnabled() && !text.empty(); }
    Vec3 drawPosition() const override;
    int drawOrder() const override { return order; }
    void draw(SceneDrawContext& context) override;

    /// The letters as they are drawn in `face` at `time` seconds of game time, enlarged about the
    /// object's origin by `enlargement`.
    std::vector<DrawnLetter> drawnLetters(const Font& face, float time,
                                          float enlargement = 1.0f) const;
};

}  // namespace rv
