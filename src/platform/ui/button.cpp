/*
 * Carries out a button's click and picks its tint. Each click searches the target's components
 * afresh and calls the method by name before raising onClick, so the binding may change between
 * clicks.
 */
#include "platform/ui/button.h"

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"

namespace rv {

bool Button::click() {
    if (!interactable) return false;
    bool ok = true;
    if (!method.empty()) {
        SceneObject* t = target.get();
        Component* receiver = nullptr;
        if (t)
            for (const auto& c : t->components()) {
                if (!c->alive()) continue;
                // A component matched by type name is not checked for the method; invokeMethod's
                // result then decides what click returns.
                if (!component.empty() ? c->typeName() == component : c->hasMethod(method)) {
                    receiver = c.get();
                    break;
                }
            }
        if (!receiver) {
            Log::warning(displayName() + ": no " +
                         (component.empty() ? std::string("component") : component) +
                         " with the method \"" + method + "\" on " +
                         (t ? "\"" + t->name() + "\"" : std::string("the missing target")));
            ok = false;
        } else {
            ok = receiver->invokeMethod(method);
        }
    }
    // Reached even when the bound method was not found, so subscribers still hear the click.
    onClick.raise();
    return ok;
}

Color Button::currentTint() const {
    if (!interactable) return disabledTint;
    return held_ ? pressedTint : Color::white();
}

}  // namespace rv
