/*
 * Turns pointer presses and releases into button clicks. On a press, lateFrame asks hit for the
 * topmost element, climbs to its Button and keeps that in held_; the release clicks it only if the
 * pointer is still inside its rectangle and no canvas group blocks it.
 */
#include "platform/ui/ui_events.h"

#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pass.h"

namespace rv {

Component* UiEvents::hit(Vec2 screen) {
    Component* top = nullptr;
    const Vec2 size = world_.input().screenSize();
    forEachUiGraphic(world_, [&](Component& c, UiGraphic& g) {
        // Graphics come in drawing order, so the last match replaces earlier ones and is the one
        // on top.
        if (g.uiTakesPointer() && screenRectOf(c.transform(), size).contains(screen)) top = &c;
    });
    return top;
}

bool UiEvents::pointerOverUi() {
    return hit(world_.input().pointerPosition()) != nullptr;
}

void UiEvents::lateFrame(float) {
    Input& in = world_.input();
    if (in.pointerDown()) {
        if (Button* old = held_.get()) old->setHeld(false);
        held_.reset();
        if (Component* c = hit(in.pointerPosition())) {
            Button* b = c->object().getComponentInParent<Button>();
            if (b && b->isActiveAndEnabled() && b->interactable &&
                groupInteractable(b->transform())) {
                held_.reset(b);
                b->setHeld(true);
            }
        }
    }
    if (in.pointerUp()) {
        Button* b = held_.get();
        // Emptied before click runs, so code reached from the click finds no held button.
        held_.reset();
        if (b) {
            b->setHeld(false);
            const Vec2 size = in.screenSize();
            if (screenRectOf(b->transform(), size).contains(in.pointerPosition()) &&
                groupInteractable(b->transform()))
                b->click();
        }
    }
}

}  // namespace rv
