#pragma once
// What the user-interface pass asks of anything it draws (images, labels): its quads inside the
// object's laid-out rectangle. Components of any platform kind take part by deriving from it
// next to Component.
#include "platform/base/math.h"

namespace rv {

class QuadBatch;
class Renderer;
class World;

struct UiDrawContext {
    Renderer& renderer;
    QuadBatch& batch;
    World& world;
    /// The object's rectangle in pixels from the bottom-left corner of the screen.
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    /// Pixels per canvas unit (font sizes and borders are in canvas units).
    float scale = 1.0f;
    /// The product of the canvas groups above; multiply every colour's alpha by it.
    float alpha = 1.0f;
};

class UiGraphic {
  public:
    virtual ~UiGraphic() = default;
    virtual bool uiVisible() const = 0;
    virtual void drawUi(UiDrawContext& context) = 0;
    /// Takes the pointer: a press on it goes to the button it belongs to and not further down.
    virtual bool uiTakesPointer() const { return false; }
};

}  // namespace rv
