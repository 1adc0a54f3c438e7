/*
 * Puts the effect's tag in front of a 3D label's text once, on the first frame, so later changes
 * to the effect or the switch do not reach the label.
 */
#include "goal/simple_text_effects.h"

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/text/world_text.h"

std::string SimpleTextEffects::Effect() const {
    return std::string(rv::textEffectTag(effect));
}

void SimpleTextEffects::onFirstFrame() {
    _text.reset(getComponent<rv::WorldText>());
    rv::WorldText* text = _text.get();
    if (!text) {
        rv::Log::warning(displayName() + " has no 3D text label to animate");
        return;
    }
    _originalText = text->text;
    if (enableEffects) text->text = Effect() + _originalText;
}
