/*
 * Switches the scene's overlays on and off: the retry button, the lost-pour message, the
 * level-complete screen and the map. Other code reaches it through the static instance, while
 * buttons and the timer reach it through method names exposed in the constructor. ShowLostPour()
 * owns the button's pulse, and the level-complete path goes through it first to end that pulse.
 */
#include "levelflow/ui_manager.h"

#include "levelflow/level_complete_ui.h"
#include "levelflow/level_map.h"
#include "platform/input/input.h"
#include "platform/scene/class_state.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/label.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

rv::Ref<UIManager> UIManager::_instance;
// Static state can outlast a run, so the hook empties the reference before a new run could see the
// old manager.
const bool UIManager::_resetOnNewRun = rv::ClassState::onNewRun([] { _instance.reset(); });

UIManager::UIManager() {
    exposeMethod("ShowButton", [this] { ShowButton(); });
    exposeMethod("ShowLevelCompleteUI", [this] { ShowLevelCompleteUI(); });
    // The exposed form takes no arguments and drops the result, so a click opens the map with
    // `finishedAll` false.
    exposeMethod("OpenLevelMap", [this] { ShowLevelMap(false); });
}

void UIManager::onCreate() {
    _instance.reset(this);
    if (rv::SceneObject* text = lostPour.get()) text->setActive(false);
    if (rv::SceneObject* button = retryButton.get()) button->setActive(false);
    // Scheduled by name, so this string must match the one exposed in the constructor.
    callLater("ShowButton", kShowButtonDelay);
}

void UIManager::onFrame() {
    // A debug key that works in every build.
    if (world().input().keyDown(rv::Key::Space)) ShowLevelCompleteUI();
}

void UIManager::ShowLevelCompleteUI() {
    // Clears the message and stops the pulse before the button is hidden below, so a later
    // ShowButton() brings it back at rest and at normal size.
    ShowLostPour(false);
    if (rv::SceneObject* screen = levelCompleteUI.get())
        if (LevelCompleteUI* ui = screen->getComponent<LevelCompleteUI>())
            ui->ShowLevelCompleteUI();
    if (rv::SceneObject* button = retryButton.get()) button->setActive(false);
}

void UIManager::ShowLevelResult(int score, int best, bool newBest) {
    // The figures are handed over before the screen is opened.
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

void UIManager::ShowLostPour(bool lost, bool gone) {
    _lostPour = lost;
    if (rv::SceneObject* text = lostPour.get()) {
        text->setActive(lost);
        if (rv::Transform* line = text->transform().find("Text"))
            if (auto* label = line->object().getComponent<rv::Label>())
                label->text = gone ? goneText : stoppedText;
    }
    rv::SceneObject* button = retryButton.get();
    if (!button) return;
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    rv::Transform& t = button->transform();
    // The running pulse is ended before the scale is reset; otherwise it would go on writing its
    // own scale, and repeated calls would stack endless tweens on one button.
    tweens.kill(&t);
    t.setLocalScale(rv::Vec3(1.0f));
    // Ending the message leaves the button's visibility alone: it stays shown if it was shown.
    if (!lost) return;
    button->setActive(true);
    // A slow swell and back, over and over, until the player acts.
    rv::tweenLocalScale(tweens, t, rv::Vec3(1.18f), 0.5f)
        .setEase(rv::Ease::InOutSine)
        .setLoops(rv::Tween::kForever, rv::LoopType::Yoyo);
}

void UIManager::ShowButton() {
    if (rv::SceneObject* button = retryButton.get()) button->setActive(true);
}
