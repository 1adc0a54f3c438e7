#pragma once
// A picture (or a plain rectangle) filling its user-interface rectangle, tinted by a colour.
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_graphic.h"

namespace rv {

class Texture;

class Image : public Component, public UiGraphic {
  public:
    /// Asset path of the picture ("Textures/Panel"); none fills the rectangle with the colour.
    std::string sprite;
    /// A picture set in code, used before `sprite`.
    std::shared_ptr<Texture> texture;
    Color color = Color::white();
    /// Edge of the picture, in its pixels, kept unstretched at every corner (rounded panels);
    /// 0 stretches the whole picture.
    float border = 0;
    /// The picture keeps its shape and covers the whole rectangle: scaled until both sides
    /// reach it, the overflow cut off evenly on the two sides that stick out (a backdrop on
    /// any screen shape). Without it the picture is stretched to the rectangle.
    bool cover = false;
    /// Presses on it reach its button and stop there.
    bool raycastTarget = true;

    const Color& getColor() const { return color; }
    void setColor(const Color& c) { color = c; }

    bool uiVisible() const override { return isActiveAndEnabled(); }
    void drawUi(UiDrawContext& context) override;
    bool uiTakesPointer() const override { return raycastTarget; }
};

}  // namespace rv
