#pragma once
// The root of a user interface drawn in screen space over the scene. Its children are laid out
// in canvas units: the reference resolution scaled to the screen, matching its width, its height
// or (by default) a blend of both, so the same layout holds on a wide monitor and an upright phone.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {

class Canvas : public Component {
  public:
    /// The screen size the layout was made for, in canvas units. Usually 1280 x 720.
    Vec2 referenceResolution{1280, 720};
    /// 0 scales with the width, 1 with the height, in between a blend (in log space).
    float matchWidthOrHeight = 0.5f;
    /// Canvases with higher orders draw on top.
    int sortingOrder = 0;
    /// Drawn before the scene, behind everything in it (a level's backdrop picture). Its
    /// graphics take no presses: what the pointer reaches there is the scene in front of them.
    bool behindScene = false;

    /// Pixels per canvas unit on a screen of `screen` pixels.
    float scaleFor(Vec2 screen) const;

  protected:
    void onEnable() override;
};

}  // namespace rv
