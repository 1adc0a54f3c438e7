/*
 * Pops a ring's word in and later shrinks it away, with tweens on two targets: the transform for
 * scale and the label for colour. Show kills what still runs on either, restarts both from nothing
 * and schedules Hide by its exposed name. The resting scale has to be read before the first Show
 * zeroes it, so both Show and onFirstFrame go through setUp.
 */
#include "goal/goal_popup.h"

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/world_text.h"
#include "platform/tween/property_tweens.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

namespace {
constexpr float kColorDuration = 0.2f;
}

GoalPopup::GoalPopup() {
    exposeMethod("Hide", [this] { Hide(); });
}

void GoalPopup::onFirstFrame() {
    setUp();
}

void GoalPopup::setUp() {
    // A second run would record the zero scale set below as the resting scale, and the word would
    // then never grow.
    if (_setUp) return;
    _setUp = true;
    _origScale = transform().localScale();
    transform().setLocalScale({0, 0, 0});
    _popUpText.reset(getComponent<rv::WorldText>());
}

void GoalPopup::Show(int index) {
    // A ring may fill before this word's first frame.
    setUp();
    rv::WorldText* label = _popUpText.get();
    const bool known = index >= 0 && index < static_cast<int>(texts.size()) &&
                       index < static_cast<int>(colors.size());
    if (!label || !known) {
        rv::Log::warning(displayName() + ": cannot show word " + std::to_string(index) +
                         (label ? " (texts has " + std::to_string(texts.size()) +
                                      " entries, colors " + std::to_string(colors.size()) + ")"
                                : " (no 3D text label on the object)"));
        return;
    }
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    if (tweens.isTweening(&transform())) tweens.kill(&transform());
    if (tweens.isTweening(label)) tweens.kill(label);

    const auto i = static_cast<size_t>(index);
    // Only alpha is cleared, so the tween blends from the previous word's colour to the new one as
    // it fades in.
    rv::Color clear = label->color;
    clear.a = 0;
    label->color = clear;
    rv::tweenProperty(tweens, *label, &rv::WorldText::getColor, &rv::WorldText::setColor, colors[i],
                      kColorDuration)
        .setDelay(delay);
    label->text = texts[i];

    transform().setLocalScale({0, 0, 0});
    rv::tweenLocalScale(tweens, transform(), _origScale, duration).setDelay(delay).setEase(ease);
    // The word shown last gets its full time: a hide still pending for an earlier word is dropped.
    cancelCallsLater();
    callLater("Hide", timeBeforeHide);
}

void GoalPopup::Hide() {
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    // With a duration of 1 and timeBeforeHide at 0.8 the word is still growing here, so it stays
    // up: Hide is not scheduled again until the next Show.
    if (tweens.isTweening(&transform())) return;
    if (rv::WorldText* label = _popUpText.get())
        rv::tweenAlpha(tweens, *label, &rv::WorldText::getColor, &rv::WorldText::setColor, 0.0f,
                       hideDuration)
            .setDelay(hideDelay);
    rv::tweenLocalScale(tweens, transform(), {0, 0, 0}, hideDuration)
        .setDelay(hideDelay)
        .setEase(hideEase);
}
