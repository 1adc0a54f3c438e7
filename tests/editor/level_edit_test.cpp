// Editing a level headless: picking, moving, adding and removing ground points, holding them
// fixed, emitters, undo and redo, and a saved file that the content check passes and that builds
// the level as edited.
#include "editor/level_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/game_types.h"
#include "ground/touch_control.h"
#include "platform/assets/assets.h"
#include "platform/assets/build_list.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = RIVULET_SOURCE_ASSETS;

// Two ground splines (three points each) under the touch control's ground, a spout in a group
// turned a quarter, a bubble with its nozzle, and the touch control holding points 0 and 4
// fixed.
const char* kSmallLevel = R"({
  "name": "Small",
  "objects": [
    {"name": "Ground", "children": [
      {"name": "A", "components": [{"type": "Spline", "localPoints": [
        {"position": [4, 1, 0]}, {"position": [2, 0, 0]}, {"position": [0, 1, 0]}]}]},
      {"name": "B", "position": [-5, 0, 0], "components": [{"type": "Spline", "localPoints": [
        {"position": [4, 1, 0]}, {"position": [2, 2, 0]}, {"position": [0, 3, 0]}]}]}]},
    {"name": "TouchControl", "components": [
      {"type": "TouchControl", "ground": "Ground", "immovablePointsIndexes": [0, 4]}]},
    {"name": "Pour", "position": [1, 5, 0], "rotation": [0, 0, 90], "children": [
      {"name": "Spout", "position": [1, 0, 0], "components": [
        {"type": "FluidEmitter", "blueprint": "Settings/Blueprints/Pour Large", "speed": 2},
        {"type": "EmitterPhoneTuning", "blueprint": "Settings/Blueprints/Pour Large Mobile",
         "speed": 2}]}]},
    {"name": "Bubble", "position": [6, 6, 0], "components": [
      {"type": "SphereCollider"}, {"type": "Bubble"}], "children": [
        {"name": "Inside", "components": [{"type": "MeshRenderer"}]},
        {"name": "Nozzle", "components": [{"type": "FluidEmitter"}]}]}
  ]
})";

LevelEdit small() {
    std::string problem;
    auto edit = LevelEdit::fromText(kSmallLevel, problem);
    EXPECT_TRUE(edit) << problem;
    return std::move(*edit);
}

const nlohmann::ordered_json& fixedPoints(const LevelEdit& e) {
    return e.document()["objects"][1]["components"][0]["immovablePointsIndexes"];
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(LevelEdit, HandlesAreWhereTheLevelPutsThem) {
    LevelEdit e = small();
    const auto handles = e.handles();
    ASSERT_EQ(handles.size(), 9u);  // six ground points, the spout, the bubble and its nozzle
    EXPECT_EQ(handles[3].name, "Ground/B point 0");
    EXPECT_EQ(handles[3].globalIndex, 3);
    EXPECT_FLOAT_EQ(handles[3].world.x, -1);
    EXPECT_FALSE(handles[4].movable);
    EXPECT_TRUE(handles[5].movable);
    // The spout: one unit along its group's x, which is turned to point up.
    EXPECT_EQ(handles[6].kind, EditHandle::Kind::Spout);
    EXPECT_NEAR(handles[6].world.x, 1, 1e-5);
    EXPECT_NEAR(handles[6].world.y, 6, 1e-5);
    // Inside a prop only an emitter has a handle of its own (its blueprint and rate are its own).
    EXPECT_EQ(handles[7].kind, EditHandle::Kind::Bubble);
    EXPECT_EQ(handles[8].kind, EditHandle::Kind::Spout);
    EXPECT_EQ(handles[8].name, "Bubble/Nozzle");
    EXPECT_NEAR(handles[8].world.y, 6, 1e-5);
    // Picking: the nearest within reach, nothing beyond it.
    EXPECT_EQ(e.pick({1.2f, 5.8f}, 0.5f), (EditTarget{"/objects/2/children/0", -1}));
    EXPECT_EQ(e.pick({-4.9f, 3.1f}, 0.5f), (EditTarget{"/objects/0/children/1", 2}));
    EXPECT_FALSE(e.pick({10, 10}, 0.5f));
    // The bubble and its nozzle stand on one spot: pressed again, each gives way to the other.
    ASSERT_EQ(e.pick({6, 6}, 0.5f), handles[7].target);
    e.select(handles[7].target);
    ASSERT_EQ(e.pick({6, 6}, 0.5f), handles[8].target);
    e.select(handles[8].target);
    EXPECT_EQ(e.pick({6.1f, 6}, 0.5f), handles[7].target);
    e.select(std::nullopt);
    // The group above the spout can be taken instead, to move all of it.
    e.select(EditTarget{"/objects/2/children/0", -1});
    ASSERT_TRUE(e.selectParent());
    EXPECT_EQ(e.selection(), (EditTarget{"/objects/2", -1}));
    EXPECT_FALSE(e.selectParent());
}

TEST(LevelEdit, MovesGoWhereTheyArePutThroughTheirParents) {
    LevelEdit e = small();
    const EditTarget b1{"/objects/0/children/1", 1};
    const EditTarget spout{"/objects/2/children/0", -1};
    ASSERT_TRUE(e.move(b1, {-2.5f, 4.25f}));
    EXPECT_EQ(
        e.document()["objects"][0]["children"][1]["components"][0]["localPoints"][1]["position"],
        nlohmann::ordered_json::parse("[2.5, 4.25, 0]"));
    ASSERT_TRUE(e.move(spout, {3, 5}));
    const auto h = e.handle(spout);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->world.x, 3, 1e-5);
    EXPECT_NEAR(h->world.y, 5, 1e-5);
    // A drag of many moves is one step of undo.
    const std::string before = e.text();
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(e.move(spout, {3.0f + i, 5}, i > 1));
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.text(), before);
    ASSERT_TRUE(e.undo());
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.document(), small().document());
    EXPECT_FALSE(e.undo());
    ASSERT_TRUE(e.redo());
    ASSERT_TRUE(e.redo());
    ASSERT_TRUE(e.redo());
    EXPECT_NE(e.text(), before);
    EXPECT_FALSE(e.redo());
}

// The touch control numbers points over both splines: adding and removing points keeps its
// fixed points on the same points.
TEST(LevelEdit, AddingAndRemovingPointsKeepsTheFixedPointsInStep) {
    LevelEdit e = small();
    const EditTarget a0{"/objects/0/children/0", 0};
    ASSERT_TRUE(e.addPoint(a0));
    EXPECT_EQ(fixedPoints(e), nlohmann::ordered_json::parse("[0, 5]"));
    EXPECT_EQ(e.selection(), (EditTarget{a0.object, 1}));
    // Half way between its neighbours.
    EXPECT_EQ(
        e.document()["objects"][0]["children"][0]["components"][0]["localPoints"][1]["position"],
        nlohmann::ordered_json::parse("[3, 0.5, 0]"));
    ASSERT_TRUE(e.removePoint(a0));
    EXPECT_EQ(fixedPoints(e), nlohmann::ordered_json::parse("[4]"));
    ASSERT_TRUE(e.setMovable({a0.object, 0}, false));
    ASSERT_TRUE(e.setMovable({"/objects/0/children/1", 1}, true));
    EXPECT_EQ(fixedPoints(e), nlohmann::ordered_json::parse("[0]"));
    EXPECT_FALSE(e.setMovable({a0.object, 0}, false));  // already fixed: no step of undo
    // A spline keeps two points.
    ASSERT_TRUE(e.removePoint({a0.object, 0}));
    EXPECT_FALSE(e.removePoint({a0.object, 0}));
    EXPECT_EQ(e.note(), "a ground spline keeps at least two points");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.document(), small().document());
}

TEST(LevelEdit, EmittersTakeABlueprintAndARate) {
    LevelEdit e = small();
    const EditTarget spout{"/objects/2/children/0", -1};
    ASSERT_TRUE(e.setBlueprint(spout, "Settings/Blueprints/Pour Small",
                               "Settings/Blueprints/Pour Small Mobile"));
    ASSERT_TRUE(e.setRate(spout, 3.25f));
    EXPECT_EQ(e.blueprint(spout), "Settings/Blueprints/Pour Small");
    EXPECT_FLOAT_EQ(e.rate(spout), 3.25f);
    const auto& components = e.document()["objects"][2]["children"][0]["components"];
    EXPECT_EQ(components[1]["blueprint"], "Settings/Blueprints/Pour Small Mobile");
    EXPECT_EQ(components[1]["speed"], 3.25);
    EXPECT_FALSE(e.setRate(spout, -1));
    EXPECT_FALSE(e.setRate({"/objects/0/children/0", -1}, 1));
    EXPECT_NE(e.note().find("pours no water"), std::string::npos);
}

TEST(LevelEdit, TargetsThatAreNotThereAreNotedNotFollowed) {
    LevelEdit e = small();
    const std::string before = e.text();
    const EditTarget wrong[] = {{"/objects/9", -1}, {"/objects/0/children/0", 7},
                                {"objects", -1},    {"/objects/0/children/0", -2},
                                {"/name", -1},      {"/objects/2/children/0", 0}};
    for (const EditTarget& t : wrong) {
        EXPECT_FALSE(e.move(t, {1, 1})) << t.object << " " << t.point;
        EXPECT_FALSE(e.addPoint(t));
        EXPECT_FALSE(e.removePoint(t));
        EXPECT_FALSE(e.note().empty());
    }
    EXPECT_FALSE(e.move({"/objects/2/children/0", -1}, {NAN, 1}));
    EXPECT_EQ(e.text(), before);
    EXPECT_FALSE(e.canUndo());
    std::string problem;
    EXPECT_FALSE(LevelEdit::fromText("{\"name\": \"x\"}", problem));
    EXPECT_FALSE(LevelEdit::fromText("[[[[", problem));
    EXPECT_FALSE(problem.empty());
}

// The shipped first level, edited and saved into a copy of the game's content: the content
// check passes it, and the level built from it has the edits.
TEST(LevelEdit, ASavedLevelChecksOutAndBuildsAsEdited) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    const fs::path root = fs::temp_directory_path() / "rivulet-level-edit-test";
    fs::remove_all(root);
    fs::copy(kAssets, root, fs::copy_options::recursive);
    std::string problem;
    auto e = LevelEdit::fromFile(root / "Scenes/Level1.json", problem);
    ASSERT_TRUE(e) << problem;
    // Saved unedited, the file is the one the level tools wrote.
    ASSERT_TRUE(e->save(root / "Scenes/Level1.json", problem)) << problem;
    EXPECT_EQ(readText(root / "Scenes/Level1.json"), readText(kAssets / "Scenes/Level1.json"));

    const auto handles = e->handles();
    auto find = [&](const std::string& name) {
        for (const EditHandle& h : handles)
            if (h.name == name) return h.target;
        ADD_FAILURE() << "no handle " << name;
        return EditTarget{};
    };
    const EditTarget dip = find("Ground/Spline 0 point 1");
    ASSERT_TRUE(e->move(dip, {2.5f, 2.0f}));
    ASSERT_TRUE(e->move(find("Goal Root"), {8.2f, 0.5f}));
    ASSERT_TRUE(e->move(find("Pour/Spout"), {-3.0f, 6.0f}));
    ASSERT_TRUE(e->addPoint(find("Ground/Spline 0 point 3")));
    ASSERT_TRUE(e->removePoint(find("Ground/Spline 0 point 2")));
    ASSERT_TRUE(e->setMovable(find("Ground/Spline 0 point 3"), false));
    ASSERT_TRUE(e->setBlueprint(find("Pour/Spout"), "Settings/Blueprints/Pour Medium",
                                "Settings/Blueprints/Pour Medium Mobile"));
    ASSERT_TRUE(e->setRate(find("Pour/Spout"), 2.5f));
    ASSERT_TRUE(e->move(dip, {9, 9}));
    ASSERT_TRUE(e->undo());  // the last move taken back
    ASSERT_TRUE(e->undo());
    ASSERT_TRUE(e->redo());  // and the rate put back
    EXPECT_TRUE(e->changedSinceSave());
    ASSERT_TRUE(e->save(root / "Scenes/Level1.json", problem)) << problem;
    EXPECT_FALSE(e->changedSinceSave());

    for (const rv::ContentProblem& p : rv::checkContent(root))
        ADD_FAILURE() << p.text();
    auto again = LevelEdit::fromFile(root / "Scenes/Level1.json", problem);
    ASSERT_TRUE(again) << problem;
    EXPECT_EQ(again->document(), e->document());

    rv::World world;
    rv::Assets::of(world).setRoot(root);
    rv::Scene& scene = world.addScene("Level1", "Scenes/Level1", -1);
    world.setActiveScene(scene);
    std::vector<rv::ContentProblem> problems;
    world.beginBatch();
    rv::BuildListSource::buildInto(world, scene, "Scenes/Level1", problems);
    world.endBatch();
    for (const rv::ContentProblem& p : problems)
        ADD_FAILURE() << p.text();
    rv::SceneObject* spline = world.find("Spline 0");
    ASSERT_TRUE(spline);
    const auto points = spline->getComponent<rv::Spline>()->getPoints();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points[1].position.x, 2.5, 1e-4);
    EXPECT_NEAR(points[1].position.y, 2.0, 1e-4);
    EXPECT_NEAR(world.find("Goal Root")->transform().position().x, 8.2, 1e-4);
    auto* emitter = world.find("Spout")->getComponent<rv::FluidEmitter>();
    EXPECT_FLOAT_EQ(emitter->speed, 2.5f);
    ASSERT_TRUE(emitter->blueprint);
    EXPECT_EQ(emitter->blueprint->assetPath(), "Settings/Blueprints/Pour Medium");
    // Only the dip (point 1) moves in Level 1: the pinned points follow the added and the
    // removed point, and the added one was pinned.
    EXPECT_EQ(world.findFirst<TouchControl>()->immovablePointsIndexes,
              (std::vector<int>{0, 2, 3, 4}));
    fs::remove_all(root);
}
