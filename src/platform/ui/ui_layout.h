#pragma once
// Where user-interface objects land on the screen: rectangles from anchors, pivots, offsets and
// sizes (RectLayout), nested inside their parents' rectangles up to the canvas.
#include "platform/base/math.h"

namespace rv {

class Canvas;
class Transform;

struct ScreenRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
    Vec2 size() const { return max - min; }
};

/// The canvas that a user-interface object belongs to (on it or above it); nullptr if none.
Canvas* canvasOf(const Transform& t);
/// The object's rectangle in screen pixels (from the bottom left) on a screen of `screen`
/// pixels. A canvas covers the whole screen; an object outside any canvas gets an empty one.
ScreenRect screenRectOf(const Transform& t, Vec2 screen);
/// The product of the alphas of the canvas groups on the object and above it.
float groupAlpha(const Transform& t);
/// False when a canvas group on the object or above it is not interactable.
bool groupInteractable(const Transform& t);

}  // namespace rv
