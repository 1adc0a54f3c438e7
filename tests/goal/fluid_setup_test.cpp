// The water's game side: phone tuning, contacts that remove water, pop bubbles and reach the
// goal, and emitters that stop once their water is out.
#include <gtest/gtest.h>

#include "goal/goal_popup_text.h"
#include "platform/text/world_text.h"

#include "game/game_types.h"
#include "goal/fluid_setup.h"
#include "platform/assets/build_list.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/physics/collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "props/bubble.h"

namespace {

// Builds a small world by hand, with a solver, its updater, the contact handler and one nozzle,
// and drives the water's game rules in it without a scene file. Most contacts are not simulated:
// box() makes a tagged collider, contact() raises the solver's collision event with one chosen
// distance, and the handler's effect is checked at once or after some steps. The emitter starts
// switched off, so water appears only when a test spawns it or turns the emitter on. Tests step
// the world before raising contacts, so that the components are running.
struct WaterFixture {
    rv::World world;
    std::shared_ptr<SettingsSO> settings = std::make_shared<SettingsSO>();
    std::shared_ptr<rv::FluidBlueprint> blueprint = std::make_shared<rv::FluidBlueprint>();
    rv::SceneObject* water = nullptr;
    rv::FluidSolver* solver = nullptr;
    rv::FluidUpdater* updater = nullptr;
    rv::FluidEmitter* emitter = nullptr;
    WaterCollision* contacts = nullptr;

    WaterFixture() {
        rv::Log::setEcho(false);
        Game::RegisterTypes(rv::TypeRegistry::global());
        // The emitter shares this blueprint through the pointer, so a test can change the count
        // here after construction and the emitter sees it.
        blueprint->particleCount = 40;
        water = &world.createObject("Water");
        solver = &water->addComponent<rv::FluidSolver>();
        updater = &water->addComponent<rv::FluidUpdater>();
        contacts = &water->addComponent<WaterCollision>();
        rv::SceneObject& nozzle = world.createObject("Nozzle");
        nozzle.transform().setParent(&water->transform());
        nozzle.transform().setPosition({0, 5, 0});
        emitter = &nozzle.addComponent<rv::FluidEmitter>();
        emitter->blueprint = blueprint;
        emitter->emitting = false;
    }
    // The tag doubles as the object's name. Contact rules go by the tag, so it decides what the
    // water does on touching the box.
    rv::SceneObject& box(const char* tag, rv::Vec3 at, rv::Vec3 size = {4, 1, 1}) {
        rv::SceneObject& o = world.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<rv::BoxCollider>().size = size;
        o.addComponent<rv::FluidCollider>();
        return o;
    }
    // particle is the solver's index, not the emitter's; use solverIndex() to convert. The event
    // is handled before raise() returns, so its effect can be checked on the next line.
    void contact(int particle, rv::SceneObject& collider, float distance) {
        rv::FluidContacts list;
        list.push_back(
            {particle, collider.getComponent<rv::FluidCollider>()->colliderIndex(), distance});
        solver->collision.raise(*solver, list);
    }
};

TEST(WaterCollisionTest, WaterDestroyRemovesOnlyParticlesTouchingIt) {
    WaterFixture f;
    rv::SceneObject& drain = f.box("WaterDestroy", {0, -5, 0});
    f.world.step(0.02f);
    // Gives the emitter's own index, or a negative number when no particle could be made.
    const int a = f.emitter->spawnParticle({0, 0});
    const int b = f.emitter->spawnParticle({0.5f, 0});
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    f.contact(f.emitter->solverIndex(a), drain, 0.02f);  // near, not touching
    f.contact(f.emitter->solverIndex(b), drain, -0.1f);  // inside
    f.contact(f.emitter->solverIndex(a), drain, 0.01f);  // the threshold is strict
    EXPECT_GT(f.emitter->life()[static_cast<size_t>(a)], 0.0f);
    // The contact only sets the life to zero. The particle is taken out in the next step, which is
    // why isAlive() is asked after it.
    EXPECT_EQ(f.emitter->life()[static_cast<size_t>(b)], 0.0f);
    f.world.step(0.02f);
    EXPECT_TRUE(f.emitter->isAlive(a));
    EXPECT_FALSE(f.emitter->isAlive(b));
}

TEST(WaterCollisionTest, GoalContactsReachTheEndTriggerAndDisablingUnsubscribes) {
    struct EndTrigger : rv::Component {
        int restarts = 0;
        EndTrigger() {
            exposeMethod("GoalTrigger", [this] { ++restarts; });
        }
    };
    WaterFixture f;
    rv::SceneObject& goal = f.box("Goal", {5, 0, 0});
    EndTrigger& trigger = goal.addComponent<EndTrigger>();
    f.world.step(0.02f);
    f.contact(0, goal, -0.01f);
    // A distance of exactly zero counts as touching, so both contacts reach the trigger.
    f.contact(0, goal, 0.0f);
    EXPECT_EQ(trigger.restarts, 2);
    f.contacts->setEnabled(false);
    f.contact(0, goal, -0.01f);
    EXPECT_EQ(trigger.restarts, 2);
}

TEST(WaterCollisionTest, WaterPopsABubbleSphereOnceAndOnlyWhenEnabled) {
    WaterFixture f;
    // The tree is Level over Bubble, and Bubble over the sphere and the held water. What has to
    // survive the pop must move up to Level, because switching Bubble off hides everything still
    // below it.
    rv::SceneObject& holder = f.world.createObject("Level");
    rv::SceneObject& bubble = f.world.createObject("Bubble");
    bubble.transform().setParent(&holder.transform());
    bubble.addComponent<rv::FluidCollider>();
    bubble.addComponent<rv::SphereCollider>();
    rv::SceneObject& sphere = f.box("Bubble", {0, 0, 0});
    sphere.transform().setParent(&bubble.transform());
    BubbleSphere& pop = sphere.addComponent<BubbleSphere>();
    rv::SceneObject& inner = f.world.createObject("Bubble Water");
    inner.transform().setParent(&bubble.transform());
    rv::FluidEmitter& held = inner.addComponent<rv::FluidEmitter>();
    held.blueprint = f.blueprint;
    held.emitting = false;
    // A word inside the sphere: it pops up once when the level starts, then waits hidden.
    rv::SceneObject& word = f.world.createObject("Word");
    word.transform().setParent(&sphere.transform());
    word.addComponent<rv::WorldText>().text = "Splash!";
    GoalPopupText& popup = word.addComponent<GoalPopupText>();
    popup.scaleDown.delay = 0.5f;
    // 1.2 s, enough for the word's first appearance and its shrinking after the 0.5 s delay. It
    // must be hidden here, or its return with the pop could not be seen.
    for (int i = 0; i < 60; ++i)
        f.world.step(0.02f);
    ASSERT_LT(word.transform().localScale().x, 0.01f);
    f.contact(0, sphere, -0.05f);
    EXPECT_FALSE(pop.callOnce);  // bubble contacts are off unless the level turns them on
    f.contacts->enableBubbleCollision = true;
    f.contact(0, sphere, -0.05f);
    // A second particle touches in the same frame; the sphere has already popped and must not do
    // so again.
    f.contact(1, sphere, -0.05f);
    EXPECT_TRUE(pop.callOnce);
    EXPECT_TRUE(held.emitting);
    EXPECT_EQ(held.transform().parent(), &holder.transform());  // out of the bubble
    EXPECT_FALSE(bubble.getComponent<rv::FluidCollider>()->enabled());
    // 0.2 s, still within the pop, so the bubble has not been switched off yet.
    for (int i = 0; i < 10; ++i)
        f.world.step(0.02f);
    EXPECT_GT(word.transform().localScale().x, 0.01f) << "the word pops up with the bubble";
    for (int i = 0; i < 20; ++i)
        f.world.step(0.02f);  // the 0.3 s pop, then hidden
    EXPECT_FALSE(bubble.activeSelf());
    EXPECT_TRUE(inner.activeInHierarchy());
    // The word popped up and outlives the bubble.
    EXPECT_EQ(word.transform().parent(), &holder.transform());
    EXPECT_TRUE(word.activeInHierarchy());
}

TEST(EmitterStopTest, AFullEmitterStopsForGood) {
    WaterFixture f;
    f.blueprint->particleCount = 10;
    f.emitter->emitting = true;
    f.emitter->speed = 3.0f;
    Emitter& stop = f.emitter->object().addComponent<Emitter>();
    (void)stop;
    // Filling up takes an unknown number of steps, so the loop ends at ten particles or gives up
    // after 200 steps, which the assertion below then reports.
    for (int i = 0; i < 200 && f.emitter->activeCount() < 10; ++i)
        f.world.step(0.02f);
    ASSERT_EQ(f.emitter->activeCount(), 10);
    // One more step lets the component see the full count and set the speed to zero.
    f.world.step(0.02f);
    EXPECT_EQ(f.emitter->speed, 0.0f);
    // Ending one particle leaves the emitter below its full count. The speed must stay zero even
    // so, or the nozzle would top itself up.
    f.emitter->life()[0] = 0;
    for (int i = 0; i < 5; ++i)
        f.world.step(0.02f);
    EXPECT_EQ(f.emitter->speed, 0.0f);
}

TEST(MobileBuildTest, PhonesTakeEachEmittersOwnTuningAndRunOneSubstep) {
    // The same setup runs with the flag off and on, so each expected value below has a desktop
    // side and a phone side.
    for (bool phone : {false, true}) {
        WaterFixture f;
        f.settings->mobileBuild = phone;
        // Kept apart because on phones the emitter's pointer is exchanged for phoneWater.
        auto desktop = f.emitter->blueprint;
        auto phoneWater = std::make_shared<rv::FluidBlueprint>();
        BlueprintMobileBuild& tune = f.water->addComponent<BlueprintMobileBuild>();
        tune.settings = f.settings;
        f.emitter->speed = 3;
        EmitterPhoneTuning& own = f.emitter->object().addComponent<EmitterPhoneTuning>();
        own.blueprint = phoneWater;
        own.speed = 2.5f;
        own.randomVelocity = 0.1f;
        // Beside the water, not under it, and switched off for now: tuned all the same.
        rv::SceneObject& spout = f.world.createObject("Spout");
        rv::FluidEmitter& beside = spout.addComponent<rv::FluidEmitter>();
        beside.blueprint = desktop;
        beside.speed = 4;
        EmitterPhoneTuning& besideTuning = spout.addComponent<EmitterPhoneTuning>();
        // Only the speed is set here. The blueprint stays empty, which must not wipe out the one
        // the emitter already has.
        besideTuning.speed = 1.5f;
        spout.setActive(false);
        // No tuning of its own: it pours as on desktop.
        rv::SceneObject& plain = f.world.createObject("Plain Nozzle");
        plain.transform().setParent(&f.water->transform());
        rv::FluidEmitter& untuned = plain.addComponent<rv::FluidEmitter>();
        untuned.blueprint = desktop;
        untuned.speed = 1;
        // All tuning is in place before this first step, and one step is enough for it to be
        // applied.
        f.world.step(0.02f);
        // Four substeps on desktop and one on phones, set on the updater beside the tuning
        // component.
        EXPECT_EQ(f.updater->substeps, phone ? 1 : 4);
        EXPECT_EQ(f.emitter->blueprint, phone ? phoneWater : desktop);
        EXPECT_FLOAT_EQ(f.emitter->speed, phone ? 2.5f : 3.0f);
        EXPECT_FLOAT_EQ(f.emitter->randomVelocity, phone ? 0.1f : 0.0f);
        EXPECT_EQ(beside.blueprint, desktop) << "an empty phone blueprint keeps the emitter's own";
        EXPECT_FLOAT_EQ(beside.speed, phone ? 1.5f : 4.0f);
        EXPECT_EQ(untuned.blueprint, desktop);
        EXPECT_FLOAT_EQ(untuned.speed, 1.0f);
        EXPECT_FLOAT_EQ(untuned.randomVelocity, 0.0f);
    }
}

TEST(MobileBuildTest, TheCheckerNamesEveryEmitterWithoutPhoneTuning) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    const auto problems = rv::checkContent(std::string(RIVULET_TEST_FIXTURES) + "/phone_tuning");
    std::vector<std::string> texts;
    for (const auto& p : problems)
        texts.push_back(p.text());
    const std::string note =
        R"(, component "FluidEmitter": no EmitterPhoneTuning beside it: on phones it pours its )"
        "desktop blueprint, speed and spread";
    const std::vector<std::string> expected = {
        R"(Scenes/Untuned.json: object "Water/Bubble Nozzle")" + note,
        R"(Scenes/Untuned.json: object "Spout")" + note,
    };
    // Compares the whole list, so an additional problem, a missing one or a different order fails
    // as well.
    EXPECT_EQ(texts, expected);
}

}  // namespace
