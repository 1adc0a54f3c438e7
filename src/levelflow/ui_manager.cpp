#include "levelflow/ui_manager.h"

#include "levelflow/level_complete_ui.h"
#include "levelflow/level_map.h"
#include "platform/input/input.h"
#include "platform/scene/class_state.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

rv::Ref<UIManager> UIManager::_instance;
const bool UIManager::_resetOnNewRun = rv::ClassState::onNewRun([] { _instance.reset(); });

UIManager::UIManager() {
    exposeMethod("ShowButton", [this] { ShowButton(); });
    exposeMethod("ShowLevelCompleteUI", [this] { ShowLevelCompleteUI(); });
    exposeMethod("OpenLevelMap", [this] { ShowLevelMap(false); });
}

void UIManager::onCreate() {
    _instance.reset(this);
    if (rv::SceneObject* button = retryButton.get()) button->setActive(false);
    callLater("ShowButton", kShowButtonDelay);
}

void UIManager::onFrame() {
    // A debug key that works in every build.
    if (world().input().keyDown(rv::Key::Space)) ShowLevelCompleteUI();
}

void UIManager::ShowLevelCompleteUI() {
    if (rv::SceneObject* screen = levelCompleteUI.get())
        if (LevelCompleteUI* ui = screen->getComponent<LevelCompleteUI>())
            ui->ShowLevelCompleteUI();
    if (rv::SceneObject* button = retryButton.get()) button->setActive(false);
}

void UIManager::ShowLevelResult(int score, int best, bool newBest) {
    if (rv::SceneObject* screen = levelCompleteUI.get())
        if (LevelCompleteUI* ui = screen->getComponent<LevelCompleteUI>())
            ui->ShowResult(score, best, newBest);
    ShowLevelCompleteUI();
}

bool UIManager::ShowLevelMap(bool finishedAll) {
    LevelMap* map = levelMap ? levelMap->getComponent<LevelMap>() : nullptr;
    if (!map) return false;
    map->Open(finishedAll);
    return true;
}

void UIManager::ShowButton() {
    if (rv::SceneObject* button = retryButton.get()) button->setActive(true);
}
