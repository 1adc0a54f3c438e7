/*
 * Twice a second of real time, puts the inverse of the latest frame's length into the label found
 * on its own object.
 */
#include "props/fps_counter.h"

#include <string>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/label.h"

void FPSCounter::onFirstFrame() {
    text.reset(getComponent<rv::Label>());
    if (settings && !settings->showFps)
        if (rv::Label* label = text.get()) label->setEnabled(false);
}

void FPSCounter::onFrame() {
    if (settings && !settings->showFps) return;
    const float frame = world().time().unscaledDeltaTime;
    timer -= frame;
    // The countdown starts at 0, so the label is written on the first frame that has a length.
    if (timer > 0) return;
    rv::Label* label = text.get();
    // The integer part, not the rounded value: 1 / (1/60 in single precision) shows 59.
    if (label && frame > 0)
        label->setText("FPS: " + std::to_string(static_cast<long>(1.0f / frame)));
    timer = 0.5f;
}
