/*
 * Ties the goal's component classes and their members to the text names that the type registry
 * knows them by. One call covers the whole goal, because it passes the same registry on to the
 * text and liquid registrations at its end. A member without a field call here is not registered,
 * even when it is public.
 */
#include "goal/goal_types.h"

#include "goal/arrow_collision.h"
#include "goal/fluid_setup.h"
#include "goal/glass_faces.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "goal/goal_text_controller.h"
#include "goal/goal_text_types.h"
#include "goal/goal_trigger.h"
#include "goal/liquid_types.h"
#include "goal/lost_pour.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/reflection.h"

void RegisterGoalTypes(rv::TypeRegistry& r) {
    r.component<BlueprintMobileBuild>("BlueprintMobileBuild")
        .field("settings", &BlueprintMobileBuild::settings)
        .check(BlueprintMobileBuild::CheckPhoneTuning);
    r.component<EmitterPhoneTuning>("EmitterPhoneTuning")
        .field("blueprint", &EmitterPhoneTuning::blueprint)
        .field("speed", &EmitterPhoneTuning::speed)
        .field("randomVelocity", &EmitterPhoneTuning::randomVelocity);
    r.component<WaterCollision>("WaterCollision")
        .field("enableBubbleCollision", &WaterCollision::enableBubbleCollision);
    r.component<Emitter>("Emitter");
    // No goal reference is listed because LostPour looks the goal up from its root on the first
    // frame. After any pour its smoothed speed restarts at four times restSpeed, 1.2 for the
    // default 0.3, and must sink below 0.3 before restTime starts to count.
    r.component<LostPour>("LostPour")
        .field("wait", &LostPour::wait)
        .field("restSpeed", &LostPour::restSpeed)
        .field("restTime", &LostPour::restTime);
    r.component<GoalScore>("GoalScore")
        .field("settings", &GoalScore::settings)
        .field("score", &GoalScore::score)
        .field("bucket", &GoalScore::bucket)
        .field("meter", &GoalScore::meter)
        .field("triggers", &GoalScore::triggers)
        .field("confetti0", &GoalScore::confetti0)
        .field("confetti1", &GoalScore::confetti1);
    // The index matters only with glassFaces set; otherwise the trigger fills the GoalRing above
    // it and ignores the number.
    r.component<GoalTrigger>("GoalTrigger")
        .field("glassFaces", &GoalTrigger::glassFaces)
        .field("index", &GoalTrigger::index)
        .field("endTrigger", &GoalTrigger::endTrigger);
    // This value is also LostPour's wait whenever LostPour::wait is not above 0, so changing it
    // moves both.
    r.component<GoalEndTrigger>("GoalEndTrigger")
        .field("timeBeforeEnd", &GoalEndTrigger::timeBeforeEnd);
    r.component<GlassFaces>("GlassFaces")
        .field("faces", &GlassFaces::faces)
        .field("textController", &GlassFaces::textController)
        .field("punchForce", &GlassFaces::punchForce)
        .field("duration", &GlassFaces::duration)
        .field("previousIndex", &GlassFaces::previousIndex);
    r.component<ArrowCollision>("ArrowCollision")
        .field("punchForce", &ArrowCollision::punchForce)
        .field("duration", &ArrowCollision::duration)
        .field("confetti0", &ArrowCollision::confetti0)
        .field("confetti1", &ArrowCollision::confetti1);
    RegisterGoalTextTypes(r);
    RegisterLiquidTypes(r);
}
