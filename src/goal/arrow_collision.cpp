/*
 * Answers a trigger contact with a punch of the touched mark's scale and a tick, and offers two
 * actions under names that callers elsewhere can invoke. Contacts and named actions are
 * independent and share no state.
 */
#include "goal/arrow_collision.h"

#include "levelflow/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

void ArrowCollision::onCreate() {
    // Reached only by name from the scene.
    exposeMethod("PlayConfetti", [this] { PlayConfetti(); });
    exposeMethod("EnableUI", [this] { EnableUI(); });
}

void ArrowCollision::onTriggerEnter(rv::Collider& other) {
    rv::Transform& mark = other.transform();
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    // Stopping the mark's running tween first keeps two punches from driving its scale together.
    if (tweens.isTweening(&mark)) tweens.kill(&mark);
    rv::punchLocalScale(tweens, mark, punchForce, duration, 10, 1.0f);
    // Each mark ticks a little higher than the one below it.
    const float pitch = 1.0f + 0.1f * static_cast<float>(mark.siblingIndex());
    // The mark at sibling index 3 plays at pitch 1.3, so the marks' order under their parent sets
    // the scale.
    rv::Audio::of(world()).play("arrow", 0.8f, pitch);
}

void ArrowCollision::PlayConfetti() {
    if (confetti0) confetti0->play();
    if (confetti1) confetti1->play();
    rv::Audio::of(world()).play("confetti");
}

void ArrowCollision::EnableUI() {
    // Looked up on first use and then kept; if there is still no manager, the call does nothing.
    if (!_uiManager) _uiManager.reset(UIManager::Instance());
    if (UIManager* ui = _uiManager.get()) ui->ShowLevelCompleteUI();
}
