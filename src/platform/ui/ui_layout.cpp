/*
 * Works out where user-interface objects land and what the canvas groups above them impose.
 * screenRectOf divides the screen size by the canvas scale, lets unitRect resolve each parent
 * before its child, and multiplies the result back to pixels. The two group functions climb the
 * parents and stop at the nearest canvas.
 */
#include "platform/ui/ui_layout.h"

#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace rv {

Canvas* canvasOf(const Transform& t) {
    return t.object().getComponentInParent<Canvas>();
}

namespace {
/// In canvas units, with the canvas at the origin.
bool unitRect(const Transform& t, Vec2 canvasSize, ScreenRect& out) {
    if (t.object().getComponent<Canvas>()) {
        out = {{0, 0}, canvasSize};
        return true;
    }
    const Transform* parent = t.parent();
    if (!parent) return false;
    ScreenRect p;
    if (!unitRect(*parent, canvasSize, p)) return false;
    const RectLayout* r = t.rect();
    if (!r) {
        out = p;  // a plain object inside a canvas takes its parent's rectangle
        return true;
    }
    const Vec2 ps = p.size();
    // With a parent from 0 to 200, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset, the
    // width is 180 and the pivot point 100, so the rectangle runs from 10 to 190.
    const Vec2 amin = p.min + r->anchorMin * ps;
    const Vec2 amax = p.min + r->anchorMax * ps;
    Vec2 size = (amax - amin) + r->sizeDelta;
    const Vec2 pivotPoint = amin + (amax - amin) * r->pivot + r->anchoredPosition;
    const Vec3 s = t.localScale();
    // Applied once the pivot point is fixed, so scaling leaves that point in place.
    size *= Vec2(s.x, s.y);
    out.min = pivotPoint - size * r->pivot;
    out.max = out.min + size;
    return true;
}
}  // namespace

ScreenRect screenRectOf(const Transform& t, Vec2 screen) {
    const Canvas* canvas = canvasOf(t);
    if (!canvas) return {};
    const float scale = canvas->scaleFor(screen);
    ScreenRect r;
    if (!unitRect(t, screen / scale, r)) return {};
    return {r.min * scale, r.max * scale};
}

float groupAlpha(const Transform& t) {
    float a = 1.0f;
    for (const Transform* p = &t; p; p = p->parent()) {
        for (CanvasGroup* g : p->object().getComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
        // Tested after the groups, so a group on the canvas object itself still counts.
        if (p->object().getComponent<Canvas>()) break;
    }
    return a;
}

bool groupInteractable(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent()) {
        for (CanvasGroup* g : p->object().getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
        if (p->object().getComponent<Canvas>()) break;
    }
    return true;
}

}  // namespace rv
