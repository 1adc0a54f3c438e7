#pragma once
// A text label standing in the scene, in its object's x-y plane (read from a camera in front of
// the level), drawn with the blended things.
#include <string>

#include "platform/base/math.h"
#include "platform/render/scene_drawable.h"
#include "platform/scene/component.h"
#include "platform/text/font.h"

namespace rv {

class WorldText : public Component, public SceneDrawable {
  public:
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
};

}  // namespace rv
