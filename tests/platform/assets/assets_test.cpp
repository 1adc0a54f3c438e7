// Content on disk: scenes and templates built from JSON, references by path, settings assets
// shared by path, and every problem named by file, object and field.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/assets/assets.h"
#include "platform/assets/build_list.h"
#include "platform/assets/scene_builder.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

namespace fs = std::filesystem;

namespace {

// Slow is 0 and Fast is 1. The tests that give a mode by number rely on this: 0 must load as Slow,
// and 99 matches no value.
enum class Mode { Slow, Fast };

// The defaults are chosen so that damage shows: none is zero or empty except the list, and none
// equals a limit of its range. A refused value that was zeroed or clamped would therefore differ
// from a fresh Settings.
struct Settings : rv::Asset {
    float speed = 1;
    std::vector<int> levels;
    int count = 3;
    unsigned char small = 7;
    std::uint64_t big = 1;
    float radius = 0.5f;
    Mode mode = Mode::Fast;
    std::string label = "kept";
    rv::Vec2 spot{1, 1};
};

// Holds one reference of each sort: to an object, to a component, to a transform and to a shared
// asset. The type of the member decides what a path in the JSON is resolved to.
struct Pointer : rv::Component {
    rv::Ref<rv::SceneObject> target;
    rv::Ref<rv::BoxCollider> box;
    rv::Ref<rv::Transform> anchor;
    std::shared_ptr<Settings> settings;
    Mode mode = Mode::Slow;
    rv::Color tint;
    // Counts onCreate calls and is not registered as a field, so content cannot set it. Tests read
    // it to tell "never created" from "created once".
    int created = 0;
    void onCreate() override { ++created; }
};

// Runs for every test of the fixture against the one global registry, so registering the same
// names again must be harmless.
void registerTestTypes() {
    auto& r = rv::TypeRegistry::global();
    rv::registerPhysicsTypes(r);
    // Only count, radius and spot get a range. The other numbers are bounded by what their C++
    // type or the loader takes, which gives a different message. For spot the range holds for each
    // coordinate, so [0, 11] fails on the 11.
    r.asset<Settings>("TestSettings")
        .field("speed", &Settings::speed)
        .field("levels", &Settings::levels)
        .field("count", &Settings::count, {1, 100})
        .field("small", &Settings::small)
        .field("big", &Settings::big)
        .field("radius", &Settings::radius, {0.01, 1})
        .field("mode", &Settings::mode)
        .field("label", &Settings::label)
        .field("spot", &Settings::spot, {-10, 10});
    r.enumeration<Mode>({{"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
    r.component<Pointer>("TestPointer")
        .field("target", &Pointer::target)
        .field("box", &Pointer::box)
        .field("anchor", &Pointer::anchor)
        .field("settings", &Pointer::settings)
        .field("mode", &Pointer::mode)
        .field("tint", &Pointer::tint);
}

// Gives each test a world of its own, whose assets are read from a temporary folder that the test
// fills by write.
struct AssetsTest : ::testing::Test {
    fs::path root;
    rv::World world;
    AssetsTest() {
        rv::Log::setEcho(false);
        rv::Log::clear();
        registerTestTypes();
        // The test's name is part of the folder name, so tests of this fixture do not read each
        // other's files.
        root =
            fs::temp_directory_path() /
            ("rivulet-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files behind; they must not be taken for this
        // test's content.
        fs::remove_all(root);
        fs::create_directories(root);
        rv::Assets::of(world).setRoot(root);
    }
    ~AssetsTest() override { fs::remove_all(root); }
    // Creates missing folders and replaces an existing file. The stream is a temporary that closes
    // at the end of the statement, so the text is on disk before the next line of a test reads it.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // Fills an already added scene from the file and returns what was wrong with it. The build
    // lies inside one batch, and tests look at the objects only after endBatch. The path is given
    // without ".json", as content does.
    std::vector<rv::ContentProblem> buildScene(const std::string& path, rv::Scene& scene) {
        std::vector<rv::ContentProblem> problems;
        world.beginBatch();
        rv::BuildListSource::buildInto(world, scene, path, problems);
        world.endBatch();
        return problems;
    }
};

TEST_F(AssetsTest, ASceneBuildsItsTreeFieldsAndReferences) {
    write("Settings/Game.json", R"({"type": "TestSettings", "speed": 2.5, "levels": [1, 2]})");
    write("Scenes/A.json", R"({"name": "A", "objects": [
        {"name": "Goal", "tag": "Goal", "layer": 3, "position": [1, 2, 0], "rotation": [0, 0, 90],
         "children": [{"name": "Glass", "components": [{"type": "BoxCollider", "size": [2, 1, 1]}]}]},
        {"name": "Holder", "active": false, "components": [{"type": "TestPointer",
            "target": "Goal/Glass", "box": "Goal/Glass", "anchor": "Goal", "settings": "Settings/Game",
            "mode": "Fast", "tint": "#ff000080"}]}
    ]})");
    rv::Scene& scene = world.addScene("A", "Scenes/A", 0);
    const auto problems = buildScene("Scenes/A", scene);
    ASSERT_TRUE(problems.empty()) << problems.front().text();

    // Roots keep the order of the file: Goal is 0 and Holder is 1.
    rv::SceneObject* goal = world.roots(scene).at(0);
    EXPECT_EQ(goal->tag(), "Goal");
    EXPECT_EQ(goal->layer(), 3);
    EXPECT_NEAR(goal->transform().localEulerAngles().z, 90.0f, 1e-3f);
    rv::SceneObject& glass = goal->transform().child(0)->object();
    EXPECT_EQ(glass.getComponent<rv::BoxCollider>()->size, rv::Vec3(2, 1, 1));

    rv::SceneObject* holder = world.roots(scene).at(1);
    EXPECT_FALSE(holder->activeSelf());
    Pointer* p = holder->getComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->created, 0);  // an inactive object's components wait to be created
    // "Goal/Glass" is used twice with different results: target receives the object itself and box
    // the BoxCollider on it. The anchor path "Goal" gives that object's transform.
    EXPECT_EQ(p->target.get(), &glass);
    EXPECT_EQ(p->box.get(), glass.getComponent<rv::BoxCollider>());
    EXPECT_EQ(p->anchor.get(), &goal->transform());
    ASSERT_NE(p->settings, nullptr);
    EXPECT_FLOAT_EQ(p->settings->speed, 2.5f);
    EXPECT_EQ(p->settings->levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->mode, Mode::Fast);
    // The last two digits of "#ff000080" are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
    // One settings asset per path, shared by everyone.
    EXPECT_EQ(rv::Assets::of(world).load<Settings>("Settings/Game"), p->settings);
}

TEST_F(AssetsTest, TemplatesAreCopiedWithOverridesAndInnerReferences) {
    // Inside a template, a path starts below the template's root: "Hand", not "Arm/Hand". This
    // lets every copy find its own child whatever the copy is named.
    write("Prefabs/Arm.json",
          R"({"name": "Arm", "components": [{"type": "TestPointer", "target": "Hand"}],
        "children": [{"name": "Hand", "components": [{"type": "BoxCollider"}]}]})");
    // An override with "object" reaches a child of the copy; without it, the root of the copy is
    // meant. Right has no overrides, so it shows that Left's changes do not leak into the
    // template.
    write("Scenes/B.json", R"({"name": "B", "objects": [
        {"template": "Prefabs/Arm", "name": "Left", "position": [-1, 0, 0],
         "overrides": [{"object": "Hand", "component": "BoxCollider", "field": "size", "value": [3, 3, 3]},
                       {"component": "TestPointer", "field": "mode", "value": "Fast"}]},
        {"template": "Prefabs/Arm", "name": "Right"}]})");
    rv::Scene& scene = world.addScene("B", "Scenes/B", 0);
    const auto problems = buildScene("Scenes/B", scene);
    ASSERT_TRUE(problems.empty()) << problems.front().text();
    auto roots = world.roots(scene);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "Left");
    EXPECT_EQ(roots[0]->transform().position(), rv::Vec3(-1, 0, 0));
    Pointer* left = roots[0]->getComponent<Pointer>();
    Pointer* right = roots[1]->getComponent<Pointer>();
    EXPECT_EQ(left->mode, Mode::Fast);
    EXPECT_EQ(right->mode, Mode::Slow);
    EXPECT_EQ(left->target.get(), &roots[0]->transform().child(0)->object());  // its own hand
    EXPECT_EQ(right->target.get(), &roots[1]->transform().child(0)->object());
    EXPECT_EQ(roots[0]->transform().child(0)->object().getComponent<rv::BoxCollider>()->size,
              rv::Vec3(3, 3, 3));
    EXPECT_EQ(right->created, 1);

    // At run time, by path.
    auto tmpl = rv::Assets::of(world).loadTemplate("Prefabs/Arm");
    ASSERT_NE(tmpl, nullptr);
    // No batch is open around this call, yet created is 1 straight after it: the new object's
    // components are created by the time instantiate returns.
    rv::SceneObject* made = rv::Assets::of(world).instantiate(
        *tmpl, {0, 5, 0}, rv::Quat(1, 0, 0, 0), &roots[1]->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &roots[1]->transform());
    EXPECT_EQ(made->transform().position(), rv::Vec3(0, 5, 0));
    EXPECT_EQ(made->getComponent<Pointer>()->created, 1);
}

TEST_F(AssetsTest, ProblemsNameFileObjectComponentAndField) {
    // The template names itself, so copying it would never end without a limit on nesting.
    write("Prefabs/Loop.json", R"({"template": "Prefabs/Loop", "name": "Loop"})");
    // Puts one fault of each kind into a single scene, because the build must go on past each of
    // them and report them all.
    write("Scenes/C.json", R"({"name": "C", "objects": [
        {"name": "Root", "children": [
            {"name": "P", "components": [{"type": "TestPointer", "target": "Root/Nobody", "settings": "Settings/None",
                                          "mode": "Sideways", "box": "Root"}]},
            {"name": "Q", "components": [{"type": "Nope"}], "colour": 1},
            {"template": "Prefabs/Loop", "name": "L"}]}]})");
    rv::Scene& scene = world.addScene("C", "Scenes/C", 0);
    const auto problems = buildScene("Scenes/C", scene);
    std::vector<std::string> texts;
    for (const auto& p : problems)
        texts.push_back(p.text());
    // Looks for the text in any of the problems, so neither their order nor their number is fixed
    // by this test.
    auto has = [&](const std::string& needle) {
        for (const auto& t : texts)
            if (t.find(needle) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(
        R"(Scenes/C.json: object "Root/P", component "TestPointer", field "target": no object at the path "Root/Nobody")"));
    // Root exists but carries no BoxCollider, which must read differently from a path that leads
    // to no object.
    EXPECT_TRUE(has(
        R"(object "Root/P", component "TestPointer", field "box": "Root": the object it names has no component)"));
    EXPECT_TRUE(has(R"(field "settings": the asset "Settings/None" cannot be used)"));
    // The message lists Fast before Slow, although Slow is registered first.
    EXPECT_TRUE(has(R"(field "mode": unknown value "Sideways" (one of: Fast, Slow))"));
    EXPECT_TRUE(has(R"(object "Root/Q", component "Nope": unknown component type "Nope")"));
    EXPECT_TRUE(has(R"(object "Root/Q", field "colour": unknown object key "colour")"));
    EXPECT_TRUE(has("templates nest too deeply"));
    // Whatever could be built is there; nothing crashed.
    EXPECT_NE(world.find("P"), nullptr);
}

TEST_F(AssetsTest, PathsThatLeaveTheAssetFolderAreRefused) {
    // The file outside really exists, so a refusal comes from where the path leads and not from a
    // missing file.
    fs::create_directories(root.parent_path() / "outside-assets");
    std::ofstream(root.parent_path() / "outside-assets" / "secret.json") << "{}";
    // The path "link/secret" has no ".." in it; only following the link shows that it ends outside
    // the root.
    fs::create_symlink(root.parent_path() / "outside-assets", root / "link");
    rv::Assets& assets = rv::Assets::of(world);
    // Each path is paired with a part of the expected reason. In "Scenes/../../x" the first ".."
    // only returns to the root, and the second one leaves it.
    const std::pair<const char*, const char*> cases[] = {
        {"../outside-assets/secret", "leaves the asset folder"},
        {"Scenes/../../x", "leaves the asset folder"},
        {"/etc/passwd", "refused"},
        {"C:\\\\x", "refused"},
        {"link/secret", "leaves the asset folder"},
        {"", "empty"},
    };
    for (const auto& [path, why] : cases) {
        std::string problem;
        EXPECT_FALSE(assets.resolve(path, problem)) << path;
        EXPECT_NE(problem.find(why), std::string::npos) << path << ": " << problem;
    }
    // This folder lies beside the root, so the fixture's destructor does not remove it.
    fs::remove_all(root.parent_path() / "outside-assets");
}

TEST_F(AssetsTest, BrokenJsonAndMissingFilesAreProblemsNotCrashes) {
    // The 7 is not a path and is dropped with a problem. "Scenes/Gone" still counts although it
    // has no file, so making the list does not report missing scenes.
    write("build.json", R"({"scenes": ["Scenes/Gone", 7]})");
    std::vector<rv::ContentProblem> problems;
    rv::BuildListSource list(world, problems);
    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(),
              R"(build.json: field "scenes": every entry must be a scene path)");
    // The text stops inside the objects array. The whole file then gives a single problem, not one
    // for each part that is missing.
    write("Scenes/Half.json", R"({"name": "Half", "objects": [ )");
    rv::Scene& scene = world.addScene("Half", "Scenes/Half", 0);
    const auto more = buildScene("Scenes/Half", scene);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_NE(more[0].text().find("Scenes/Half.json: not valid JSON"), std::string::npos);
}

TEST_F(AssetsTest, FieldOverridesApplyWhenASettingsAssetLoads) {
    write("Settings/Game.json", R"({"type": "TestSettings", "speed": 2.5, "levels": [1, 2]})");
    rv::Assets& assets = rv::Assets::of(world);
    auto before = assets.load<Settings>("Settings/Game");
    ASSERT_TRUE(before);
    // The asset has already been loaded once, so the override must also take effect over the
    // cached copy: the next load returns a new object.
    assets.overrideField("Settings/Game", "speed", 7.0);
    auto after = assets.load<Settings>("Settings/Game");
    ASSERT_TRUE(after);
    EXPECT_FLOAT_EQ(after->speed, 7.0f);
    EXPECT_EQ(after->levels, (std::vector<int>{1, 2}));  // the file's other fields stay
    EXPECT_FLOAT_EQ(before->speed, 2.5f);                // a copy already handed out is not changed
    // Without a further override the same object is shared again.
    EXPECT_EQ(assets.load<Settings>("Settings/Game"), after);

    // A wrong field or value is a content warning naming the file and field, never a crash.
    write("Settings/Other.json", R"({"type": "TestSettings", "speed": 1})");
    // One override names a field that does not exist and the next gives text for a number. Both
    // must be skipped, leaving the speed of 1 from the file.
    assets.overrideField("Settings/Other", "sped", 3);
    assets.overrideField("Settings/Other", "speed", "fast");
    // Cleared after the overrides are set, so the warnings checked below come from the load that
    // applies them.
    rv::Log::clear();
    auto other = assets.load<Settings>("Settings/Other");
    ASSERT_TRUE(other);
    EXPECT_FLOAT_EQ(other->speed, 1.0f);
    std::string warnings;
    for (const auto& line : rv::Log::lines())
        warnings += line.text + "\n";
    EXPECT_NE(
        warnings.find(R"(Settings/Other.json: field "sped": TestSettings has no field "sped")"),
        std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find(R"(Settings/Other.json: field "speed")"), std::string::npos)
        << warnings;
}

TEST_F(AssetsTest, ValuesThatDoNotFitTheirFieldAreProblemsAndChangeNothing) {
    const std::string longText(rv::kMaxTextLength + 1, 'x');
    // Starts with one entry and adds kMaxListLength more, which is one too many: the expected
    // message speaks of 4097 entries.
    std::string longList = "[0";
    for (size_t i = 0; i < rv::kMaxListLength; ++i)
        longList += ",1";
    longList += "]";
    // Several numbers would look valid if they were narrowed first: 300 would become 44 in an
    // unsigned char, and 4294967296 would become 0 in 32 bits. 4294967297 would become 1, which is
    // Fast and also the default, so only the message gives that one away.
    const std::pair<std::string, const char*> cases[] = {
        {R"("count": 4294967296)", "the whole number 4294967296 does not fit this field"},
        {R"("count": -2)", "the value -2 is outside what this field takes (1 to 100)"},
        {R"("count": 101)", "the value 101 is outside what this field takes (1 to 100)"},
        {R"("count": 2.5)", "expected a whole number, found 2.5"},
        {R"("count": 1e300)", "the whole number 1e+300 does not fit this field"},
        {R"("small": 300)", "the whole number 300 does not fit this field (0 to 255)"},
        {R"("small": -1)", "the whole number -1 does not fit this field (0 to 255)"},
        {R"("big": -1)", "the whole number -1 does not fit this field (0 to 9223372036854775807)"},
        {R"("radius": 0)", "the value 0 is outside what this field takes (0.01 to 1)"},
        {R"("speed": 1e30)", "the number 1e+30 is beyond the largest a field takes"},
        {R"("speed": -3.4e39)", "the number -3.4e+39 is beyond the largest a field takes"},
        {R"("mode": 99)", "no value is numbered 99 (one of: Fast, Slow)"},
        {R"("mode": 4294967297)", "the whole number 4294967297 does not fit this field"},
        {R"("spot": [0, 11])", "the value 11 is outside what this field takes (-10 to 10)"},
        {R"("label": ")" + longText + "\"", "a text of 1025 characters"},
        {R"("levels": )" + longList, "a list of 4097 entries"},
    };
    rv::Assets& assets = rv::Assets::of(world);
    for (const auto& [field, expected] : cases) {
        write("Settings/Bad.json", R"({"type": "TestSettings", )" + field + "}");
        // Every case rewrites the same path, so a cached asset from the case before must not be
        // returned.
        assets.clearCache();
        rv::Log::clear();
        auto s = assets.load<Settings>("Settings/Bad");
        ASSERT_TRUE(s) << field.substr(0, 60);
        // Takes the field's name from between the first two quotes. For "count": -2 the second
        // quote is at index 6, so five characters are taken from index 1.
        const std::string name = field.substr(1, field.find('"', 1) - 1);
        EXPECT_TRUE(rv::Log::contains(R"(Settings/Bad.json: field ")" + name + R"(": )" + expected))
            << field.substr(0, 60) << "\n"
            << (rv::Log::lines().empty() ? std::string("(nothing logged)")
                                         : rv::Log::lines().back().text.substr(0, 300));
        // A refused value must leave the default as it was, neither clamped nor partly written.
        // For spot, the valid 0 must not be stored when the 11 beside it is refused.
        const Settings fresh;
        EXPECT_EQ(s->count, fresh.count) << field.substr(0, 60);
        EXPECT_EQ(s->small, fresh.small);
        EXPECT_EQ(s->big, fresh.big);
        EXPECT_EQ(s->radius, fresh.radius);
        EXPECT_EQ(s->speed, fresh.speed);
        EXPECT_EQ(s->mode, fresh.mode);
        EXPECT_EQ(s->label, fresh.label);
        EXPECT_EQ(s->spot, fresh.spot);
    }
    // A value at the edge of its range is taken.
    write("Settings/Edge.json",
          R"({"type": "TestSettings", "count": 100, "radius": 0.01, "mode": 0, "small": 255, )"
          R"("big": 9007199254740993})");
    auto edge = assets.load<Settings>("Settings/Edge");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->count, 100);
    // The float nearest to 0.01 is slightly below the double 0.01, so checking the narrowed value
    // against a double limit would wrongly refuse this edge.
    EXPECT_FLOAT_EQ(edge->radius, 0.01f);
    EXPECT_EQ(edge->mode, Mode::Slow);
    EXPECT_EQ(edge->small, 255);
    // This is 2^53 + 1, which a double cannot hold; it would come back as 9007199254740992 if
    // whole numbers were read through a double.
    EXPECT_EQ(edge->big, 9007199254740993u);
}

TEST_F(AssetsTest, TooManyChildrenOrObjectsAreLeftOutWithOneProblem) {
    std::string children;
    // The <= makes one child more than the limit, 1025 in all.
    for (size_t i = 0; i <= rv::kMaxChildren; ++i)
        children += std::string(i ? "," : "") + R"({"name": "C"})";
    write("Scenes/Wide.json", R"({"objects": [{"name": "Root", "children": [)" + children + "]}]}");
    rv::Scene& wide = world.addScene("Wide", "Scenes/Wide", 0);
    auto problems = buildScene("Scenes/Wide", wide);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(), R"(Scenes/Wide.json: object "Root": has 1025 children; an )"
                                  R"(object holds at most 1024, so none of them is built)");
    ASSERT_EQ(world.roots(wide).size(), 1u);
    // None of the children is built, not the first 1024: the list is refused as a whole while Root
    // itself stays.
    EXPECT_EQ(world.roots(wide)[0]->transform().childCount(), 0);

    // 200 copies of a template of 200 objects: past the limit of objects one file builds.
    std::string inner, copies;
    // 199 leaves and the Bush itself make 200 objects, so 200 copies would come to 40000, twice
    // the limit.
    for (int i = 0; i < 199; ++i)
        inner += std::string(i ? "," : "") + R"({"name": "Leaf"})";
    write("Prefabs/Bush.json", R"({"name": "Bush", "children": [)" + inner + "]}");
    for (int i = 0; i < 200; ++i)
        copies += std::string(i ? "," : "") + R"({"template": "Prefabs/Bush"})";
    write("Scenes/Forest.json", R"({"objects": [)" + copies + "]}");
    rv::Scene& forest = world.addScene("Forest", "Scenes/Forest", 1);
    problems = buildScene("Scenes/Forest", forest);
    // The limit is reported once, not again for each copy that is left out.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].text().find("builds more than 20000 objects"), std::string::npos)
        << problems[0].text();
    // At 200 objects a copy, 100 copies reach 20000. The bound leaves room for one more root,
    // begun when the limit is met.
    EXPECT_LE(world.roots(forest).size(), 101u);
}

}  // namespace

// A tool's mark is a scene key of its own; anything else at the top is a problem.
TEST_F(AssetsTest, ASceneMayCarryTheMarkOfTheToolThatWroteIt) {
    // A null second entry means that the key is accepted without a problem.
    const std::pair<const char*, const char*> cases[] = {
        {R"("generated": "tools/make_levels.py 0123abcd")", nullptr},
        {R"("generated": 3)", R"("generated" must be a text)"},
        {R"("made": "by hand")", R"(unknown scene key "made")"},
    };
    for (const auto& [key, problem] : cases) {
        write("Scenes/M.json",
              std::string(R"({"name": "M", )") + key + R"(, "objects": [{"name": "A"}]})");
        // M.json has new text in each round, so the cached document of the round before must go.
        rv::Assets::of(world).clearCache();
        rv::Scene& scene = world.addScene("M", "Scenes/M", -1);
        const auto problems = buildScene("Scenes/M", scene);
        EXPECT_EQ(problems.size(), problem ? 1u : 0u) << key;
        if (problem && !problems.empty()) {
            EXPECT_NE(problems[0].text().find(problem), std::string::npos) << problems[0].text();
        }
        // A bad key at the top costs only that key; the objects are built all the same.
        EXPECT_NE(world.find("A"), nullptr) << key;
        // Removes this round's A, so that the next round's find cannot succeed on an old object.
        world.unloadScene(scene);
    }
}

// A document in memory stands for its file (an edited level not yet saved) until the file
// changes on disk.
TEST_F(AssetsTest, ContentInMemoryStandsForItsFileUntilTheFileChanges) {
    write("Scenes/E.json", R"({"name": "E", "objects": [{"name": "OnDisk"}]})");
    rv::Assets& assets = rv::Assets::of(world);
    // The file is already on disk with other content, so finding Edited and not OnDisk proves
    // which of the two was built.
    assets.useJson("Scenes/E",
                   rv::Json::parse(R"({"name": "E", "objects": [{"name": "Edited"}]})"));
    rv::Scene& scene = world.addScene("E", "Scenes/E", -1);
    EXPECT_TRUE(buildScene("Scenes/E", scene).empty());
    EXPECT_NE(world.find("Edited"), nullptr);
    EXPECT_EQ(world.find("OnDisk"), nullptr);
    // Standing in for a file does not count as a change, even though memory and disk differ here.
    EXPECT_TRUE(assets.changedOnDisk().empty());
    write("Scenes/E.json", R"({"name": "E", "objects": [{"name": "Saved", "layer": 2}]})");
    // The changed file is reported by its content path, without ".json", in the form useJson and
    // the loaders take.
    EXPECT_EQ(assets.changedOnDisk(), std::vector<std::string>{"Scenes/E"});
}
