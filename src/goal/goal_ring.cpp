/*
 * Fills a ring on the first RingFill call: swaps the material, punches the scale, plays a step
 * sound and asks the GoalPopup for the word at index. setUp runs from whichever comes first, the
 * first frame or the fill, and _callOnce turns later fills away.
 */
#include "goal/goal_ring.h"

#include "goal/goal_popup.h"
#include "goal/goal_score.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

void GoalRing::onFirstFrame() {
    setUp();
}

void GoalRing::setUp() {
    if (_setUp) return;
    _setUp = true;
    _renderer.reset(getComponent<rv::MeshRenderer>());
    rv::Transform* parent = transform().parent();
    // The search starts at the parent so that a popup beside the ring is found too; a ring without
    // a parent searches from itself.
    rv::SceneObject& searched = parent ? parent->object() : object();
    _goalPopup.reset(searched.getComponentInChildren<GoalPopup>());
    _origScale = transform().localScale();
}

void GoalRing::RingFill() {
    if (_callOnce) return;
    // Water may reach the ring before its first frame.
    setUp();
    if (rv::MeshRenderer* r = _renderer.get(); r && material) r->setSharedMaterial(material);
    rv::punchLocalScale(rv::TweenEngine::of(world()), transform(), punchForce, duration);
    // index counts from 0 and StepPitch from 1, so ring 0 plays at pitch 1.
    rv::Audio::of(world()).play("step", 1.0f, GoalScore::StepPitch(index + 1));
    // The punch reads its start when it begins, so it plays around the resting scale.
    transform().setLocalScale(_origScale);
    if (GoalPopup* popup = _goalPopup.get())
        popup->Show(index);
    else
        rv::Log::warning(displayName() + ": no GoalPopup on the ring's parent or below it");
    _callOnce = true;
}
