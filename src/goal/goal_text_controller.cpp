/*
 * Shows a message by disabling the labels of older ones, copying the level's template under this
 * object and switching the copy on. Show drives the other two methods, and the first frame calls
 * it for Text0.
 */
#include "goal/goal_text_controller.h"

#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/world_text.h"

void GoalTextController::onCreate() {
    texts.resize(kTextLevels);
}

void GoalTextController::onFirstFrame() {
    Show(TextLevel::Text0);
}

void GoalTextController::Show(TextLevel level) {
    // Has to come before the copy is made: the new message is the last child and would be disabled
    // with the others.
    StopExistingText();
    rv::World& w = world();
    // Built inside a batch, so its components start once it stands at the controller's origin.
    w.beginBatch();
    rv::SceneObject* text = TextTemplate(level);
    if (text) {
        text->transform().setLocalPosition({0, 0, 0});
        text->setActive(true);
    }
    w.endBatch();
}

void GoalTextController::StopExistingText() {
    const int count = transform().childCount();
    if (count < 2) return;
    for (int i = 1; i < count; ++i)
        if (auto* label = transform().child(i)->object().getComponent<rv::WorldText>())
            label->setEnabled(false);
}

rv::SceneObject* GoalTextController::TextTemplate(TextLevel level) {
    const int i = static_cast<int>(level);
    if (i < 0 || i >= static_cast<int>(texts.size()) || !texts[static_cast<size_t>(i)]) {
        rv::Log::warning(displayName() + ": no text template for text level " + std::to_string(i) +
                         " (texts has levels 0 to " + std::to_string(kTextLevels - 1) + ")");
        return nullptr;
    }
    rv::World& w = world();
    w.beginBatch();
    rv::SceneObject* text =
        rv::Assets::of(w).instantiate(*texts[static_cast<size_t>(i)], &transform());
    // Switched off before this batch ends, so the copy is still inactive when the caller gets it
    // and can be placed before it is activated.
    if (text) text->setActive(false);
    w.endBatch();
    return text;
}
