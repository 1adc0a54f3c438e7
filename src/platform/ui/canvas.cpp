/*
 * Computes the canvas scale and requests the pointer event service on enabling.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"
#include "platform/ui/ui_events.h"

namespace rv {

float Canvas::scaleFor(Vec2 screen) const {
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
    const float sw = std::log2(std::max(screen.x, 1.0f) / rw);
    const float sh = std::log2(std::max(screen.y, 1.0f) / rh);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives a weighted geometric mean: 2560 x 720 against 1280 x 720 at 0.5
    // has sw 1, sh 0, so about 1.41.
    return std::exp2(sw + (sh - sw) * m);
}

void Canvas::onEnable() {
    // Buttons answer the pointer through the world's user-interface events.
    world().service<UiEvents>();
}

}  // namespace rv
