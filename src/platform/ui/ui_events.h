#pragma once
// The pointer over the user interface: a press on a button holds it, a release over the same
// button clicks it. Runs once a frame after the every-frame calls; made by the first canvas.
#include "platform/base/lifetime.h"
#include "platform/scene/world.h"

namespace rv {

class Button;
class Component;

class UiEvents : public Service {
  public:
    explicit UiEvents(World& world) : world_(world) {}

    void lateFrame(float dt) override;
    /// The topmost user-interface element that takes the pointer at `screen` pixels, or nullptr.
    Component* hit(Vec2 screen);
    /// True when the pointer is over an element that takes it (game code leaves such presses
    /// alone).
    bool pointerOverUi();
    /// The button held down now, if any.
    Button* heldButton() const { return held_.get(); }

  private:
    World& world_;
    Ref<Button> held_;
};

}  // namespace rv
