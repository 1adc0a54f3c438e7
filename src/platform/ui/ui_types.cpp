/*
 * Ties name strings to the members of the user-interface components, one chain of calls on the
 * registry per component; scene files depend on these strings, so renaming one cuts off scenes
 * that use the old name.
 */
#include "platform/ui/ui_types.h"

#include "platform/scene/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace rv {

void registerUiTypes(TypeRegistry& r) {
    // A member pointer carries the field's type as well as its place, so changing a member's type
    // changes what is registered without an edit here.
    r.component<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("behindScene", &Canvas::behindScene);
    r.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable);
    r.component<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("border", &Image::border)
        .field("cover", &Image::cover)
        .field("raycastTarget", &Image::raycastTarget);
    r.component<Button>("Button")
        .field("target", &Button::target)
        .field("method", &Button::method)
        .field("component", &Button::component)
        .field("interactable", &Button::interactable)
        .field("pressedTint", &Button::pressedTint)
        .field("disabledTint", &Button::disabledTint);
}

}  // namespace rv
