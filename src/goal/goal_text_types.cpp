/*
 * Binds names to the goal text components and their settings, so that the registry can reach them
 * by name. Members are bound one by one: run-time state such as GoalRing's _callOnce or
 * GoalPopup's _origScale stays out, and a new setting needs a field line of its own. The strings
 * are independent of the C++ names, so renaming a member does not change the name it is registered
 * under.
 */
#include "goal/goal_text_types.h"

#include "goal/goal_popup.h"
#include "goal/goal_popup_text.h"
#include "goal/goal_ring.h"
#include "goal/goal_text_controller.h"
#include "goal/pop_up_text_tween.h"
#include "goal/popup.h"
#include "goal/simple_text_effects.h"
#include "platform/render/material.h"
#include "platform/scene/reflection.h"

void RegisterGoalTextTypes(rv::TypeRegistry& r) {
    r.component<GoalTextController>("GoalTextController")
        .field("texts", &GoalTextController::texts);

    // Registered as a record, not a component: it is held by value in GoalPopupText as scaleUp,
    // moveUp, scaleDown and fadeOut.
    r.record<PopUpTextTween>("PopUpTextTween")
        .field("delay", &PopUpTextTween::delay)
        .field("duration", &PopUpTextTween::duration)
        .field("ease", &PopUpTextTween::ease);
    r.component<GoalPopupText>("GoalPopupText")
        .field("effect", &GoalPopupText::effect)
        .field("scaleUp", &GoalPopupText::scaleUp)
        .field("moveUpOnShow", &GoalPopupText::moveUpOnShow)
        .field("moveUpTarget", &GoalPopupText::moveUpTarget)
        .field("moveUp", &GoalPopupText::moveUp)
        .field("scaleDown", &GoalPopupText::scaleDown)
        .field("fadeOut", &GoalPopupText::fadeOut)
        .field("sequenceId", &GoalPopupText::sequenceId);

    // texts and colors are separate lists matched by position, and Show refuses an index missing
    // from either.
    r.component<GoalPopup>("GoalPopup")
        .field("texts", &GoalPopup::texts)
        .field("colors", &GoalPopup::colors)
        .field("duration", &GoalPopup::duration)
        .field("delay", &GoalPopup::delay)
        .field("ease", &GoalPopup::ease)
        .field("timeBeforeHide", &GoalPopup::timeBeforeHide)
        .field("hideDuration", &GoalPopup::hideDuration)
        .field("hideDelay", &GoalPopup::hideDelay)
        .field("hideEase", &GoalPopup::hideEase);
    r.component<GoalRing>("GoalRing")
        .field("index", &GoalRing::index)
        .field("material", &GoalRing::material)
        .field("punchForce", &GoalRing::punchForce)
        .field("duration", &GoalRing::duration);

    r.component<SimpleTextEffects>("SimpleTextEffects")
        .field("effect", &SimpleTextEffects::effect)
        .field("enableEffects", &SimpleTextEffects::enableEffects);
    r.component<Popup>("Popup")
        .field("delay", &Popup::delay)
        .field("duration", &Popup::duration)
        .field("ease", &Popup::ease)
        .field("startHidden", &Popup::startHidden);
}
