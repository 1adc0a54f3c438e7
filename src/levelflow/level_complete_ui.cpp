/*
 * Runs the screen that ends a level. Its panel is hidden on the first frame unless it has already
 * been shown, and showing it happens once, with a fade and a sound. Buttons reach Retry and
 * NextLevel through the names exposed in the constructor, and both hand over to the loader
 * captured at creation. ShowResult only fills in stars and text, so it may come before or after
 * the showing.
 */
#include "levelflow/level_complete_ui.h"

#include "levelflow/level_loader.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/label.h"
#include "platform/tween/property_tweens.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

LevelCompleteUI::LevelCompleteUI() {
    exposeMethod("ShowLevelCompleteUI", [this] { ShowLevelCompleteUI(); });
    exposeMethod("Retry", [this] { Retry(); });
    exposeMethod("NextLevel", [this] { NextLevel(); });
}

void LevelCompleteUI::onCreate() {
    // "UI" is loaded by the level's own loader, so at this moment the newest loader is that one.
    _loader.reset(LevelLoader::Instance());
}

void LevelCompleteUI::onFirstFrame() {
    takeParts();
    // A screen opened before its first frame keeps its panel.
    if (!_callOnce)
        if (rv::Transform* bg = _bg.get()) bg->object().setActive(false);
}

// Reached from the first frame and from the showing, whichever comes first. The flag is set before
// the lookups, so a missing part is reported once and not looked for again.
void LevelCompleteUI::takeParts() {
    if (_partsTaken) return;
    _partsTaken = true;
    _bg.reset(transform().child(0));
    _canvas.reset(getComponent<rv::CanvasGroup>());
    if (!_bg) rv::Log::warning(displayName() + " has no panel (a first child) to show");
    if (!_canvas) rv::Log::warning(displayName() + " has no CanvasGroup to fade in");
}

void LevelCompleteUI::ShowLevelCompleteUI() {
    if (_callOnce) return;
    takeParts();
    if (rv::Transform* bg = _bg.get()) bg->object().setActive(true);
    if (rv::CanvasGroup* canvas = _canvas.get()) {
        // Starts from transparent, so the tween to 1 is a full fade-in.
        canvas->setAlpha(0.0f);
        rv::tweenProperty(rv::TweenEngine::of(world()), *canvas, &rv::CanvasGroup::getAlpha,
                          &rv::CanvasGroup::setAlpha, 1.0f, duration);
    }
    rv::Audio::of(world()).play("complete");
    _callOnce = true;
}

void LevelCompleteUI::ShowResult(int score, int best, bool newBest) {
    if (rv::Transform* row = stars.get())
        for (int i = 0; i < row->childCount(); ++i)
            if (auto* star = row->child(i)->object().getComponent<rv::Image>())
                star->color = i < score ? starOn : starOff;
    // Scores count from 1 and the list from 0: a score of 3 takes words[2], "Super!" by default. A
    // score of 0, or one past the list, leaves the title as it was.
    if (rv::Label* t = title.get())
        if (score >= 1 && score <= static_cast<int>(words.size()))
            t->text = words[static_cast<size_t>(score - 1)];
    if (rv::Label* t = subtitle.get())
        t->text = newBest ? "A new best: " + std::to_string(best) + " of 4"
                          : "Best so far: " + std::to_string(best) + " of 4";
}

void LevelCompleteUI::Retry() {
    rv::Audio::of(world()).play("tap");
    LevelLoader* loader = _loader.get();
    if (!loader) {
        rv::Log::warning(displayName() + ": no LevelLoader to reload the level with");
        return;
    }
    loader->ReloadLevel(false);
}

void LevelCompleteUI::NextLevel() {
    rv::Audio::of(world()).play("tap");
    LevelLoader* loader = _loader.get();
    if (!loader) {
        rv::Log::warning(displayName() + ": no LevelLoader to load the next level with");
        return;
    }
    loader->LoadNextLevel();
}
