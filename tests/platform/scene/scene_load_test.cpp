// Loading scenes: single mode replaces everything but the kept objects, additive adds beside,
// both finish on a later frame and report progress.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/log.h"
#include "scene_test_support.h"

namespace {

struct SceneLoadTest : ::testing::Test {
    // Members are destroyed in reverse order, so a recorder that notes something while the world
    // is torn down still has a journal to write to.
    std::vector<std::string> journal;  // outlives the world
    rv::World world;
    std::shared_ptr<rvtest::CodeSceneSource> source = std::make_shared<rvtest::CodeSceneSource>();
    SceneLoadTest() {
        rv::Log::setEcho(false);
        // The position in this list is the build index: Loading is 0, Level1 is 1, Level2 is 2 and
        // UI is 3.
        for (const char* name : {"Loading", "Level1", "Level2", "UI"}) {
            source->entries.push_back(
                {name, [this, n = std::string(name)](rv::World& w, rv::Scene& s) {
                     // Passing &s puts the root into the scene being built, which need not be the
                     // active one.
                     rv::SceneObject& o = w.createObject(n + " Root", &s);
                     auto& r = o.addComponent<rvtest::Recorder>();
                     // The journal is attached only after addComponent has returned, yet tests
                     // below find "create" entries: onCreate runs later than addComponent, and the
                     // fields set here are in place by then.
                     r.journal = &journal;
                     r.label = n;
                 }});
        }
        // The source has to be set before the first load, which looks up its index there. loadNow
        // finishes inside the call, so each test begins in Loading without a step.
        world.scenes().setSource(source);
        world.scenes().loadNow(0);
    }
};

TEST_F(SceneLoadTest, SingleLoadFinishesOnALaterFrameAndReplacesTheScenes) {
    EXPECT_EQ(world.scenes().activeBuildIndex(), 0);
    // The call only files the request. The first step reads the scene and leaves progress at 0.9
    // with the old scene still in place; the second switches it in.
    auto op = world.scenes().loadAsync(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    world.step(0.016f);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(world.find("Loading Root"), nullptr);
    world.step(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(world.find("Loading Root"), nullptr);
    EXPECT_NE(world.find("Level1 Root"), nullptr);
    // The old scene's object went through its last moments.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Loading:destroy"), journal.end());
}

TEST_F(SceneLoadTest, KeptObjectsSurviveSingleLoadsAndAreNotCountedAsAScene) {
    rv::SceneObject& kept = world.createObject("Kept");
    rv::SceneObject& child = world.createObject("KeptChild");
    child.transform().setParent(&kept.transform());
    // Only the parent is marked; the child survives because it hangs below it.
    world.keepAcrossLoads(kept);
    rv::Ref<rv::SceneObject> keptRef(&kept), childRef(&child);
    world.scenes().loadAsync(2);
    rvtest::stepFrames(world, 3);
    EXPECT_EQ(world.scenes().activeBuildIndex(), 2);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(childRef);
    // Level2 alone is counted, although the kept objects live on beside it.
    EXPECT_EQ(world.scenes().loadedCount(), 1);
    EXPECT_EQ(world.find("KeptChild"), &child);
}

TEST_F(SceneLoadTest, AdditiveLoadsAddBesideAndKeepTheActiveScene) {
    world.scenes().loadAsync(1);
    // Two steps are what one load takes: one to read, one to switch in.
    rvtest::stepFrames(world, 2);
    auto op = world.scenes().loadAsync("UI", rv::LoadMode::Additive);
    rvtest::stepFrames(world, 2);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.scenes().loadedCount(), 2);
    // The additive scene came in last, but Level1 stays the active one.
    EXPECT_EQ(world.scenes().activeBuildIndex(), 1);
    EXPECT_NE(world.find("UI Root"), nullptr);
    // The next single load takes both away.
    world.scenes().loadAsync(2);
    rvtest::stepFrames(world, 2);
    EXPECT_EQ(world.scenes().loadedCount(), 1);
    EXPECT_EQ(world.find("UI Root"), nullptr);
}

TEST_F(SceneLoadTest, OnlyTheNewestOfTheSingleLoadsNotYetSwitchedInComesIn) {
    for (int gap : {0, 1}) {  // the second asked for in the same frame, or once the first is read
        world.scenes().loadNow(0);
        // Loading scene 0 again and the previous round both leave entries, so the journal is
        // emptied for the count below to cover this round alone.
        journal.clear();
        auto first = world.scenes().loadAsync(1);
        // With a gap of 0 nothing is stepped and both requests wait in the same frame; with 1 the
        // first has already been read and stands at 0.9.
        rvtest::stepFrames(world, gap);
        auto second = world.scenes().loadAsync(2);
        rvtest::stepFrames(world, 3);
        EXPECT_TRUE(first->isDone) << gap;
        // A dropped load still counts as done with full progress, and not as failed, so code that
        // waits for isDone is released and must look at dropped to learn that its scene never
        // came.
        EXPECT_TRUE(first->dropped) << gap;
        EXPECT_FALSE(first->failed) << gap;
        EXPECT_FLOAT_EQ(first->progress, 1.0f) << gap;
        EXPECT_TRUE(second->isDone && !second->dropped) << gap;
        EXPECT_EQ(world.scenes().activeBuildIndex(), 2) << gap;
        EXPECT_EQ(world.scenes().loadedCount(), 1) << gap;
        // The dropped scene was not built and then removed: none of its objects was ever created.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Level1:create"), 0) << gap;
    }
}

TEST_F(SceneLoadTest, ASingleLoadDropsTheLoadsAskedForBeforeItCameInButNotTheNewScenesOwn) {
    // Level2 asks for "UI" beside itself as it is built.
    source->entries[2].build = [build = source->entries[2].build](rv::World& w, rv::Scene& s) {
        // The capture copied the earlier function before the assignment replaced it, so this call
        // builds the usual root and does not call itself.
        build(w, s);
        // This request is made while the single load is switching in, so it must not be swept away
        // with those of the old scene.
        w.scenes().loadAsync("UI", rv::LoadMode::Additive);
    };
    for (int gap : {0, 1}) {  // the old scene asks for "UI" with the level, or once it is read
        world.scenes().loadNow(0);
        journal.clear();
        world.scenes().loadAsync(2);
        rvtest::stepFrames(world, gap);
        auto old = world.scenes().loadAsync("UI", rv::LoadMode::Additive);
        // Two steps for the level and two for its own additive load, with some to spare in case
        // the dropped one should still turn up.
        rvtest::stepFrames(world, 6);
        EXPECT_TRUE(old->isDone && old->dropped) << gap;
        std::vector<std::string> names;
        for (const auto& scene : world.loadedScenes())
            names.push_back(scene->name);
        EXPECT_EQ(names, (std::vector<std::string>{"Level2", "UI"})) << gap;
        // The names alone could hide a first "UI" that was built and then replaced; a single
        // create entry rules that out.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "UI:create"), 1) << gap;
    }
}

TEST_F(SceneLoadTest, OutOfRangeLoadsWarnAndLoadNothing) {
    // One index below the list, the first one past its four entries, and one far outside.
    for (int bad : {-1, 4, 99}) {
        auto op = world.scenes().loadAsync(bad);
        // The failure is known as soon as loadAsync returns, with no step needed.
        EXPECT_TRUE(op->isDone);
        EXPECT_TRUE(op->failed);
    }
    auto byName = world.scenes().loadAsync("Nowhere");
    EXPECT_TRUE(byName->failed);
    // Stepping on shows that no failed request was left waiting to replace Loading.
    rvtest::stepFrames(world, 3);
    EXPECT_EQ(world.scenes().activeBuildIndex(), 0);
    EXPECT_TRUE(rv::Log::contains("build index 99 is outside the build list (0 to 3)"));
}

TEST_F(SceneLoadTest, ObjectsMadeByCodeGoToTheActiveSceneAndLookUpsSpanScenes) {
    world.scenes().loadAsync(1);
    rvtest::stepFrames(world, 2);
    world.scenes().loadAsync("UI", rv::LoadMode::Additive);
    rvtest::stepFrames(world, 2);
    rv::SceneObject& made = world.createObject("Made");
    EXPECT_EQ(made.scene(), &world.activeScene());
    // One recorder each from Level1 and UI: Loading went away with the single load, and "Made" has
    // no recorder.
    EXPECT_EQ(world.findAll<rvtest::Recorder>().size(), 2u);
}

}  // namespace
