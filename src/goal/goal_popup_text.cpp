/*
 * Plays a label's pop-up as one sequence of up to four tweens, started on enable and stopped on
 * disable. onCreate records the label's scale, place, colour and untagged text, and Play starts
 * from those records rather than from the current state, which an interrupted run may have left
 * half shrunk or faded. MoveTo rewrites the recorded place and scale when the parent changes.
 */
#include "goal/goal_popup_text.h"

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/text/text_effect.h"
#include "platform/text/world_text.h"
#include "platform/tween/property_tweens.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

void GoalPopupText::onCreate() {
    _text.reset(getComponent<rv::WorldText>());
    _originalScale = transform().localScale();
    _originalPosition = transform().localPosition();
    if (rv::WorldText* text = _text.get()) {
        _textOriginalColor = text->color;
        // Recorded without a tag, so that playing again never stacks a second one.
        _originalText = std::string(rv::splitTextEffect(text->text).body);
    } else {
        rv::Log::warning(displayName() + " has no 3D text label to animate");
    }
}

void GoalPopupText::onEnable() {
    Play();
}

void GoalPopupText::onDisable() {
    Stop();
}

std::string GoalPopupText::Effect() const {
    return std::string(rv::textEffectTag(effect));
}

void GoalPopupText::Play() {
    Stop();
    rv::WorldText* text = _text.get();
    if (text) {
        text->text = Effect() + _originalText;
        text->color = _textOriginalColor;
    }
    transform().setLocalScale({0, 0, 0});
    // Put back before the rise is built: MoveUp is relative and would otherwise climb on from
    // where the last run stopped.
    transform().setLocalPosition(_originalPosition);

    rv::Sequence& sequence = rv::TweenEngine::of(world()).sequence();
    sequence.setId(sequenceId);
    sequence.append(ScaleUp());
    if (moveUpOnShow) sequence.join(MoveUp());
    // ScaleUp and ScaleDown write the same local scale, so scaleDown's delay needs to reach past
    // scaleUp's delay plus duration, or the two overlap.
    sequence.join(ScaleDown());
    // FadeOut dereferences _text, so it joins only when there is a label.
    if (text) sequence.join(FadeOut());
}

void GoalPopupText::Stop() {
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    if (tweens.isTweeningById(sequenceId)) tweens.killById(sequenceId);
    if (tweens.isTweening(&transform())) tweens.kill(&transform());
    if (rv::WorldText* text = _text.get(); text && tweens.isTweening(text)) tweens.kill(text);
}

void GoalPopupText::MoveTo(rv::Transform* parent) {
    rv::Transform* old = transform().parent();
    // The recorded place in world space, worked out through the old parent before setParent
    // replaces it.
    const rv::Vec3 place = old ? old->transformPoint(_originalPosition) : _originalPosition;
    const rv::Vec3 from = old ? old->lossyScale() : rv::Vec3(1, 1, 1);
    const rv::Vec3 to = parent ? parent->lossyScale() : rv::Vec3(1, 1, 1);
    transform().setParent(parent, true);
    _originalPosition = parent ? parent->inverseTransformPoint(place) : place;
    // Keeps the world size: a recorded scale of 1 under a parent of scale 2 becomes 4 under one of
    // scale 0.5. An axis where the new parent's scale is zero keeps its old value, which avoids
    // dividing by zero.
    for (int i = 0; i < 3; ++i)
        if (to[i] != 0.0f) _originalScale[i] *= from[i] / to[i];
}

rv::Tween& GoalPopupText::ScaleUp() {
    return rv::tweenLocalScale(rv::TweenEngine::of(world()), transform(), _originalScale,
                               scaleUp.Duration())
        .setDelay(scaleUp.Delay())
        .setEase(scaleUp.Ease());
}

rv::Tween& GoalPopupText::MoveUp() {
    return rv::tweenLocalPositionY(rv::TweenEngine::of(world()), transform(), moveUpTarget,
                                   moveUp.Duration())
        .setRelative()
        .setDelay(moveUp.Delay())
        .setEase(moveUp.Ease());
}

rv::Tween& GoalPopupText::ScaleDown() {
    return rv::tweenLocalScale(rv::TweenEngine::of(world()), transform(), {0, 0, 0},
                               scaleDown.Duration())
        .setDelay(scaleDown.Delay())
        .setEase(scaleDown.Ease());
}

rv::Tween& GoalPopupText::FadeOut() {
    return rv::tweenAlpha(rv::TweenEngine::of(world()), *_text, &rv::WorldText::getColor,
                          &rv::WorldText::setColor, 0.0f, fadeOut.Duration())
        .setDelay(fadeOut.Delay())
        .setEase(fadeOut.Ease());
}
