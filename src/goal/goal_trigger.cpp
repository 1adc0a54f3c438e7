#include "goal/goal_trigger.h"

#include "goal/glass_faces.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_ring.h"
#include "goal/goal_score.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

void GoalTrigger::onTriggerEnter(rv::Collider& other) {
    if (!other.object().compareTag("ScoreCheck")) return;
    // Once the goal is measuring nothing counts any more: a ring's triggers sit under its ring,
    // not under the goal's "Triggers" object that measuring switches off.
    if (rv::Transform* root = transform().root())
        if (const GoalScore* goal = root->object().getComponent<GoalScore>())
            if (goal->movingGround()) return;
    if (GoalEndTrigger* end = endTrigger.get()) end->StartTimer(true);
    if (GlassFaces* glass = glassFaces.get()) {
        glass->FaceUpdate(index);
    } else if (GoalRing* ring = object().getComponentInParent<GoalRing>()) {
        ring->RingFill();
    }
}
