#pragma once
// A text label of the user interface, drawn inside its rectangle: aligned left, centred or right,
// and centred vertically. A leading effect tag animates its letters (see text_effect.h).
#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/text/font.h"
#include "platform/ui/ui_graphic.h"

namespace rv {

class Label : public Component, public UiGraphic {
  public:
    std::string text;
    Color color = Color::white();
    /// Letter height in canvas units. Usually 24 to 72.
    float fontSize = 36.0f;
    TextAlign align = TextAlign::Center;
    /// Asset path of the font ("" the default, DejaVu Sans).
    std::string font;
    /// Drawn around every letter, so the text reads on any background; a zero alpha draws none.
    Color outlineColor{0, 0, 0, 0};
    /// The outline's thickness in canvas units. Usually 2 to 4.
    float outlineWidth = 3.0f;
    /// Letters stand at least this many points high on screen (a CSS pixel in a browser),
    /// whatever the canvas's scale; 0 leaves them at fontSize.
    float minPointSize = 18.0f;

    const Color& getColor() const { return color; }
    void setColor(const Color& c) { color = c; }
    const std::string& getText() const { return text; }
    void setText(std::string t) { text = std::move(t); }

    bool uiVisible() const override { return isActiveAndEnabled() && !text.empty(); }
    void drawUi(UiDrawContext& context) override;
};

}  // namespace rv
