#pragma once
// A flat picture in the scene, facing the camera's plane, tinted by a colour. Shown while the
// component is enabled (and its object active).
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {

class SpriteRenderer : public Component {
  public:
    /// Tint multiplied with the picture; alpha fades it.
    Color color = Color::white();
    const Color& getColor() const { return color; }
    void setColor(const Color& c) { color = c; }
};

}  // namespace rv
