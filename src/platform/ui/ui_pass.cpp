/*
 * Visits the graphics of one layer's canvases in drawing order and draws them. forEachUiGraphic
 * picks and sorts the canvases, then walk descends each tree; drawUserInterface supplies the
 * callback that gives each graphic its rectangle, scale and group alpha. Pointer picking in
 * UiEvents relies on the same order, so a change to it also changes which element takes a press.
 */
#include "platform/ui/ui_pass.h"

#include <algorithm>

#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_layout.h"

namespace rv {

namespace {
void walk(SceneObject& o, bool isRoot, const std::function<void(Component&, UiGraphic&)>& fn) {
    if (!o.activeInHierarchy()) return;
    // A canvas inside a canvas is drawn as a canvas of its own.
    if (!isRoot && o.getComponent<Canvas>()) return;
    // An object's own graphics go before its children's, so the children cover them. UiGraphic is
    // a base beside Component, hence the dynamic_cast across.
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && c->alive() && g->uiVisible())
            fn(*c, *g);
    for (Transform* child : o.transform().children())
        walk(child->object(), false, fn);
}
}  // namespace

void forEachUiGraphic(World& world, const std::function<void(Component&, UiGraphic&)>& fn,
                      UiLayer layer) {
    const bool behind = layer == UiLayer::BehindScene;
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.findAll<Canvas>())
        if (c->isActiveAndEnabled() && c->behindScene == behind) canvases.push_back(c);
    // The stable sort keeps canvases of equal sortingOrder in the order findAll gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases)
        walk(c->object(), true, fn);
}

void drawUserInterface(World& world, Renderer& renderer, IVec2 viewport, UiLayer layer) {
    QuadBatch& batch = renderer.beginScreenPass(viewport);
    const Vec2 screen(viewport);
    forEachUiGraphic(
        world,
        [&](Component& c, UiGraphic& g) {
            const ScreenRect r = screenRectOf(c.transform(), screen);
            const Canvas* canvas = canvasOf(c.transform());
            UiDrawContext context{renderer,
                                  batch,
                                  world,
                                  r.min,
                                  r.max,
                                  canvas ? canvas->scaleFor(screen) : 1.0f,
                                  groupAlpha(c.transform())};
            // Under a group faded to zero the draw is skipped altogether.
            if (context.alpha > 0) g.drawUi(context);
        },
        layer);
    batch.flush();
}

}  // namespace rv
