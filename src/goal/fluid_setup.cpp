/*
 * Adapts the emitters to phones and turns water contacts into game effects. On the first frame the
 * build component picks the substeps and, on phones, copies each tuning into its emitter. While
 * enabled, WaterCollision listens to the solver on its own object: each batch of contacts goes to
 * the sound first, then close ones are sorted by the touched object's tag. Emitter works apart
 * from these, watching a single emitter until all its particles are in use.
 */
#include "goal/fluid_setup.h"

#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void BlueprintMobileBuild::onFirstFrame() {
    _solverUpdater.reset(getComponent<rv::FluidUpdater>());
    // Missing settings count as desktop, which means four substeps and untouched emitters.
    const bool phone = settings && settings->mobileBuild;
    if (phone) MobileBuild();
    if (rv::FluidUpdater* u = _solverUpdater.get()) u->substeps = phone ? 1 : 4;
}

void BlueprintMobileBuild::MobileBuild() {
    // Every emitter of the level, wherever it sits (spouts pour beside the water, bubbles hold
    // theirs below it), also one switched off now that a level may switch on later.
    _emitters = world().findAll<rv::FluidEmitter>(true);
    for (rv::FluidEmitter* e : _emitters) {
        const EmitterPhoneTuning* tuning = e->getComponent<EmitterPhoneTuning>();
        if (!tuning) continue;
        // Only the blueprint has an "unset" state; speed and spread are always taken, so a tuning
        // left at its defaults pours at 2 with no spread.
        if (tuning->blueprint) e->blueprint = tuning->blueprint;
        e->speed = tuning->speed;
        e->randomVelocity = tuning->randomVelocity;
    }
}

std::vector<rv::ContentNote> BlueprintMobileBuild::CheckPhoneTuning(
    const BlueprintMobileBuild& build) {
    std::vector<rv::ContentNote> notes;
    // The cast is only there to call root() from a const component; nothing is modified through
    // it.
    rv::Transform* ownRoot = const_cast<rv::Transform&>(build.transform()).root();
    const rv::Scene* scene = ownRoot ? ownRoot->object().scene() : nullptr;
    for (rv::FluidEmitter* e : build.world().findAll<rv::FluidEmitter>(true)) {
        rv::Transform* root = e->transform().root();
        // The search covers the whole world, so emitters whose root belongs to another scene are
        // dropped here.
        if (!root || root->object().scene() != scene) continue;
        if (e->getComponent<EmitterPhoneTuning>()) continue;
        notes.push_back({&e->object(), "FluidEmitter", "",
                         "no EmitterPhoneTuning beside it: on phones it pours its desktop "
                         "blueprint, speed and spread"});
    }
    return notes;
}

void WaterCollision::onCreate() {
    _solver.reset(getComponent<rv::FluidSolver>());
}

void WaterCollision::onEnable() {
    rv::FluidSolver* solver = _solver.get();
    if (!solver) return;
    // The callback holds a reference it checks on each call instead of a bare this, so contacts
    // arriving once the component is gone are ignored.
    rv::Ref<WaterCollision> self(this);
    _subscription =
        solver->collision.subscribe([self](rv::FluidSolver& s, const rv::FluidContacts& c) {
            if (WaterCollision* w = self.get()) w->Solver_OnContacts(s, c);
        });
    rv::FluidColliderWorld::of(world());
}

void WaterCollision::onDisable() {
    // The solver may be gone before this component, so it is checked; the sound is stopped either
    // way.
    if (rv::FluidSolver* solver = _solver.get()) solver->collision.unsubscribe(_subscription);
    _subscription = 0;
    _sound.stop(world());
}

// The bubble and the goal's end trigger answer by name, so the water needs no knowledge of the
// props or the goal's parts: the first component of `owner` that has the method runs it.
static void invokeFirst(rv::SceneObject& owner, std::string_view method) {
    // Returning after the first match keeps one contact from running the method on two components;
    // an owner without the method is left alone.
    for (const auto& c : owner.components())
        if (c->hasMethod(method)) {
            c->invokeMethod(method);
            return;
        }
}

void WaterCollision::Solver_OnContacts(rv::FluidSolver& sender, const rv::FluidContacts& contacts) {
    // The sound gets the full batch, including contacts the distance test below throws out.
    _sound.step(world(), sender, contacts, world().time().fixedDeltaTime);
    rv::FluidColliderWorld& colliders = rv::FluidColliderWorld::of(world());
    const auto actors = sender.particleToActor();
    for (const rv::FluidContact& contact : contacts) {
        // Contacts can be reported before the surfaces meet; only those nearer than 0.01 count.
        // Written as a negated test, it also skips a distance that is not a number.
        if (!(contact.distance < 0.01f)) continue;
        rv::Collider* collider = colliders.handle(contact.bodyB).owner;
        if (!collider) continue;
        rv::SceneObject& owner = collider->object();
        if (owner.compareTag("WaterDestroy")) {
            // bodyA is the particle's number in the whole solver, while the life array belongs to
            // one actor, so the number is first mapped to that actor and its own index. Both are
            // range checked before the write.
            if (contact.bodyA >= 0 && contact.bodyA < static_cast<int>(actors.size())) {
                const rv::FluidParticleActor& a = actors[static_cast<size_t>(contact.bodyA)];
                if (a.actor && a.index >= 0 && a.index < static_cast<int>(a.actor->life().size()))
                    a.actor->life()[static_cast<size_t>(a.index)] = 0;
            }
        } else if (owner.compareTag("Bubble")) {
            // Many particles can touch the same object in one batch, and each contact calls the
            // method again, so WaterPop and GoalTrigger must cope with repeated calls.
            if (enableBubbleCollision) invokeFirst(owner, "WaterPop");
        } else if (owner.compareTag("Goal")) {
            invokeFirst(owner, "GoalTrigger");
        }
    }
}

void Emitter::onFirstFrame() {
    emitter.reset(getComponent<rv::FluidEmitter>());
}

void Emitter::onFrame() {
    rv::FluidEmitter* e = emitter.get();
    // The capacity test matters because an emitter with no particles would also have equal counts
    // (0 and 0) and lose its speed at once. Nothing here restores the speed afterwards.
    if (e && e->capacity() > 0 && e->activeCount() == e->capacity()) e->speed = 0;
}
