/*
 * Pops bubbles: lets the water out, plays a sound and a scale tween, then hides the object.
 * TappedBubble casts a ray on a pointer press and calls Pop; Bubble pops the object it sits on,
 * while BubbleSphere acts on its parent and can also be popped through the exposed method
 * WaterPop. callOnce makes later calls to Pop return at once. BubbleWater stands apart and only
 * sways.
 */
#include "props/bubble.h"

#include "goal/goal_popup_text.h"
#include "platform/audio/audio.h"

#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"
#include "props/tap_ray.h"

namespace {

// Lets the water out at the bubble's place: the emitter goes on and leaves the bubble (under
// `newParent`, keeping its world pose) so it keeps pouring once the bubble is hidden.
void releaseWater(rv::SceneObject& bubble, rv::Transform* newParent) {
    if (auto* emitter = bubble.getComponentInChildren<rv::FluidEmitter>()) {
        emitter->emitting = true;
        emitter->transform().setParent(newParent, true);
    }
}

// OutBack overshoots the target scale before settling on it; done runs on completion, so the
// hiding waits for the whole tween.
void popAnimation(rv::World& world, rv::Transform& bubble, rv::Vec3 scale, float duration,
                  std::function<void()> done) {
    auto& tween = rv::tweenLocalScale(rv::TweenEngine::of(world), bubble, scale, duration);
    tween.setEase(rv::Ease::OutBack);
    tween.onComplete(std::move(done));
}

}  // namespace

void TappedBubble::onFirstFrame() {
    _camera.reset(rv::Camera::main(world()));
}

void TappedBubble::onFrame() {
    if (!world().input().pointerDown()) return;
    rv::SceneObject* hit = TapRay::Hit(world(), _camera.get(), raycastRange);
    // The ray must have struck this very object, so a press on one bubble leaves the others alone.
    if (hit == &object() && hit->compareTag("Bubble")) Pop();
}

void Bubble::onFirstFrame() {
    TappedBubble::onFirstFrame();
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    // The steps run one after another, so a cycle's duration is 0.75 + 1.5 + 0.75 = 3 before it
    // restarts.
    rv::Sequence& rock = tweens.sequence();
    rock.append(
        rv::tweenLocalRotationBy(tweens, transform(), {45, 0, 0}, 0.75f).setEase(rv::Ease::Linear));
    rock.append(
        rv::tweenLocalRotationBy(tweens, transform(), {-45, 0, 0}, 1.5f).setEase(rv::Ease::Linear));
    rock.append(
        rv::tweenLocalRotationBy(tweens, transform(), {0, 0, 0}, 0.75f).setEase(rv::Ease::Linear));
    rock.setLoops(rv::Tween::kForever, rv::LoopType::Restart);
}

void Bubble::Pop() {
    if (callOnce) return;
    // Has to come before popAnimation, whose own tween is on this same transform.
    rv::TweenEngine::of(world()).kill(&transform());
    releaseWater(object(), transform().parent());
    // Switched off now rather than with the hiding, so the collider is out of the water's way
    // while the tween still runs.
    if (auto* fc = getComponent<rv::FluidCollider>()) fc->setEnabled(false);
    rv::Audio::of(world()).play("pop");
    // The callback fires later, when this component may be gone; the Ref lets it check, which a
    // bare this could not.
    rv::Ref<Bubble> self(this);
    popAnimation(world(), transform(), scale, duration, [self] {
        if (self) self->DisableGO();
    });
    callOnce = true;
}

void Bubble::DisableGO() {
    object().setActive(false);
}

void BubbleSphere::onCreate() {
    exposeMethod("WaterPop", [this] {
        if (!callOnce) Pop();
    });
}

void BubbleSphere::Pop() {
    if (callOnce) return;
    rv::TweenEngine::of(world()).kill(&transform());
    rv::Transform* bubble = transform().parent();
    // Without a parent, this component's own object stands in for the bubble.
    rv::SceneObject& bubbleObject = bubble ? bubble->object() : object();
    // Whatever the bubble lets go of goes beside it, so it lives on when the bubble is hidden.
    releaseWater(bubbleObject, bubbleObject.transform().parent());
    if (auto* fc = bubbleObject.getComponentInChildren<rv::FluidCollider>()) fc->setEnabled(false);
    rv::Audio::of(world()).play("pop");
    ShowText(bubbleObject.transform().parent());
    rv::Ref<BubbleSphere> self(this);
    popAnimation(world(), bubbleObject.transform(), scale, duration, [self] {
        if (self) self->DisableGO();
    });
    callOnce = true;
}

void BubbleSphere::ShowText(rv::Transform* outside) {
    _text.reset(object().getComponentInChildren<GoalPopupText>());
    GoalPopupText* text = _text.get();
    if (!text) return;
    if (text->transform().localScale().x >= 0.01f) return;  // already showing
    text->MoveTo(outside);
    text->Play();
}

void BubbleSphere::DisableGO() {
    // Hides the same object that Pop animated: the parent, or this one if there is none.
    if (rv::Transform* bubble = transform().parent())
        bubble->object().setActive(false);
    else
        object().setActive(false);
}

// Each of the two legs takes duration, so a full sway about z lasts twice that.
void BubbleWater::onFirstFrame() {
    rv::TweenEngine& tweens = rv::TweenEngine::of(world());
    rv::Sequence& sway = tweens.sequence();
    sway.append(rv::tweenLocalRotationBy(tweens, transform(), {0, 0, swayAngle}, duration)
                    .setEase(rv::Ease::Linear));
    sway.append(rv::tweenLocalRotationBy(tweens, transform(), {0, 0, -swayAngle}, duration)
                    .setEase(rv::Ease::Linear));
    sway.setLoops(rv::Tween::kForever, rv::LoopType::Restart);
}
