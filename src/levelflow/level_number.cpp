#include "levelflow/level_number.h"

#include "levelflow/level_progress.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/label.h"

void LevelNumber::onFirstFrame() {
    rv::Label* label = getComponent<rv::Label>();
    if (!label) return;
    const int level = world().scenes().activeBuildIndex();
    // Beside the loading scene or a scene of its own (the showroom), there is no level to name.
    if (level < LevelProgress::FirstLevel() || level > LevelProgress::LastLevel(world())) {
        label->setEnabled(false);
        return;
    }
    label->text = prefix + std::to_string(LevelProgress::Number(level));
}
