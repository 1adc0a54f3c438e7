// Live reload through a session, on a copy of the shipped content: an edit to a level's scene,
// one of its templates or its settings reloads the level with the edit, keeping the world and
// its store; an edit that does not load keeps the level as it was and puts the problem on
// screen in the words of --check-assets; R reads the files again too.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/game_types.h"
#include "ground/settings_so.h"
#include "ground/touch_control.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/store/key_value_store.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test starts a headless session on its own folder, changes the JSON files on disk through
// edit() and write(), and has the session look at them with liveReload().checkNow() or a press of
// R. The outcome is read a few frames later, because the swap of the level is complete only after
// more steps. A reload is proved in two ways: a value read from the live components, and a Ref to
// an object of the old level that turns false once that object is gone.
class LiveReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Log::setEcho(false);
        // The folder carries the test's name, so two tests of this fixture run side by side in
        // separate processes do not edit each other's files.
        dir_ = fs::temp_directory_path() /
               ("rivulet-live-reload-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of a run that ended before TearDown must go first: a recursive copy without an
        // overwrite option fails on files that are already there, and an old data folder would
        // bring its save along.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(RIVULET_SOURCE_ASSETS, dir_ / "assets", fs::copy_options::recursive);
        rv::Options options;
        options.headless = true;
        options.assetDir = (dir_ / "assets").string();
        options.dataDir = (dir_ / "data").string();
        options.start = 1;  // Level 1
        std::string error;
        // A fatal failure here makes gtest skip the test body but still call TearDown, so the
        // folder is removed either way.
        ASSERT_TRUE(session_.start(options, error)) << error;
        run(30);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Steps a fixed 1/60 s however long a frame really takes, so run(30) is half a second of game
    // time on any machine.
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            session_.step(1.0f / 60.0f);
    }
    rv::World& world() { return session_.world(); }

    // Takes the path as the content names it, without extension: "Scenes/Level1" becomes
    // assets/Scenes/Level1.json in the copy.
    fs::path file(const std::string& assetPath) { return dir_ / "assets" / (assetPath + ".json"); }
    // Rewrites a file, dated a second later than it was so that no clock's grain hides it.
    void write(const std::string& assetPath, const std::string& text) {
        const fs::path f = file(assetPath);
        // Read before the rewrite, which would replace it with the current time.
        const auto before = fs::last_write_time(f);
        // The stream is a temporary, closed and flushed at the end of this statement. Were it
        // still open, a later flush could put a new time over the one set below.
        std::ofstream(f, std::ios::binary | std::ios::trunc) << text;
        fs::last_write_time(f, before + std::chrono::seconds(1));
    }
    // Parses the whole file before write() truncates it. The file must hold valid JSON at that
    // point, or json::parse throws and the test fails.
    void edit(const std::string& assetPath, const std::function<void(json&)>& change) {
        std::ifstream in(file(assetPath));
        json j = json::parse(in);
        change(j);
        write(assetPath, j.dump(2));
    }
    // Runs the game's own binary on the edited copy and returns what it prints. The exit status is
    // not looked at, and a pipe that cannot be opened gives an empty string.
    std::string checkAssets() {
        // The quotes keep paths with spaces whole, and 2>&1 is needed because popen hands back
        // standard output alone.
        const std::string command = std::string("'") + RIVULET_BINARY +
                                    "' --check-assets --assets '" + (dir_ / "assets").string() +
                                    "' 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        size_t n;
        while (pipe && (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        if (pipe) pclose(pipe);
        return out;
    }

    fs::path dir_;
    rv::Session session_;
};

// Null when no emitter sits on an object of that name. Look it up again after a reload, since the
// old pointer belongs to the old level.
rv::FluidEmitter* spout(rv::World& world) {
    for (rv::FluidEmitter* e : world.findAll<rv::FluidEmitter>(true))
        if (e->object().name() == "Spout") return e;
    return nullptr;
}

// Returns a reference into the given document, so an assignment to the result changes what edit()
// writes back. A missing name throws, so a renamed object fails the test instead of leaving the
// file unedited.
json& child(json& object, const std::string& name) {
    for (json& c : object["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
}

TEST_F(LiveReloadTest, AnEditToTheScenesATemplateOrTheSettingsReloadsTheLevelWithIt) {
    // One file to change and one number to follow: change edits the JSON, read fetches the value
    // from the running level, or -1 when its object is missing, and edited is what read must give
    // after the reload.
    struct Case {
        const char* what;
        std::string file;
        std::function<void(json&)> change;
        std::function<float(rv::World&)> read;
        float edited;
    };
    const Case cases[] = {
        {"scene", "Scenes/Level1",
         [](json& j) {
             for (json& o : j["objects"])
                 if (o["name"] == "Pour")
                     for (json& c : child(o, "Spout")["components"])
                         if (c["type"] == "FluidEmitter") c["speed"] = 3.25;
         },
         [](rv::World& w) { return spout(w) ? spout(w)->speed : -1.0f; }, 3.25f},
        {"template", "Prefabs/Goal/Glass",
         [](json& j) {
             child(j, "Floor")["position"] = {0, -0.35, 0};
         },
         [](rv::World& w) {
             rv::SceneObject* goal = w.find("Goal Root");
             rv::Transform* floor = goal ? goal->transform().find("Floor") : nullptr;
             return floor ? floor->localPosition().y : -1.0f;
         },
         -0.35f},
        {"settings", "Settings/GameSettings", [](json& j) { j["pointExtensionMax"] = 5.5; },
         [](rv::World& w) {
             TouchControl* touch = w.findFirst<TouchControl>();
             return touch && touch->settings ? touch->settings->pointExtensionMax : -1.0f;
         },
         5.5f},
    };
    // Set once, before the three reloads. The same address and the same 7 at the end show that the
    // store outlived them all.
    world().store().setInt("kept", 7);
    rv::KeyValueStore* store = &world().store();
    for (const Case& c : cases) {
        // If the shipped value already equalled the edited one, the comparison after the reload
        // would pass without any reload.
        ASSERT_NE(c.read(world()), c.edited) << c.what;
        // Taken anew in each round, as the reload of the round before destroyed the previous
        // camera.
        rv::Ref<rv::SceneObject> before(world().find("Main Camera"));
        edit(c.file, c.change);
        EXPECT_TRUE(session_.liveReload().checkNow()) << c.what;
        run(10);
        EXPECT_FALSE(world().scenes().loading()) << c.what;
        EXPECT_FLOAT_EQ(c.read(world()), c.edited) << c.what;
        EXPECT_FALSE(before) << c.what << ": the level was not reloaded";
        EXPECT_EQ(session_.liveReload().panelText(), "") << c.what;
        // Nothing changed since: nothing reloads.
        EXPECT_FALSE(session_.liveReload().checkNow()) << c.what;
    }
    EXPECT_EQ(&world().store(), store);
    EXPECT_EQ(world().store().getInt("kept", 0), 7);
}

TEST_F(LiveReloadTest, ABrokenEditKeepsTheLevelAndShowsTheProblemUntilItIsMended) {
    // Kept as a number, not as a pointer to the emitter, because the press of R below replaces the
    // emitter.
    const float speed = spout(world())->speed;
    rv::Ref<rv::SceneObject> camera(world().find("Main Camera"));
    rv::Log::clear();
    // Returns a change for edit(). The inner lambda copies field and value, since the parameters
    // are gone by the time edit() calls it.
    const auto breakSpout = [](const char* field, json value) {
        return [=](json& j) {
            for (json& o : j["objects"])
                if (o["name"] == "Pour")
                    for (json& c : child(o, "Spout")["components"])
                        if (c["type"] == "FluidEmitter") c[field] = value;
        };
    };
    // Adds a key that FluidEmitter does not know and leaves the real "speed" alone, so the load is
    // refused for the name and not for a value.
    edit("Scenes/Level1", breakSpout("sped", 9));
    EXPECT_FALSE(session_.liveReload().checkNow());
    run(5);
    EXPECT_TRUE(camera) << "the level was reloaded";
    EXPECT_FLOAT_EQ(spout(world())->speed, speed);
    // The same line as --check-assets prints, on screen.
    const std::string expected =
        R"(Scenes/Level1.json: object "Pour/Spout", component "FluidEmitter", field "sped": FluidEmitter has no field "sped")";
    EXPECT_NE(checkAssets().find(expected), std::string::npos) << checkAssets();
    EXPECT_NE(session_.liveReload().panelText().find(expected), std::string::npos)
        << session_.liveReload().panelText();

    // R reloads the level as it was: the broken file stays unread.
    world().input().keyPress(rv::Key::R);
    // Pressed and released before the next step, so both reach the game within one frame.
    world().input().keyRelease(rv::Key::R);
    run(10);
    EXPECT_FALSE(camera) << "R did not reload the level";
    ASSERT_NE(spout(world()), nullptr);
    EXPECT_FLOAT_EQ(spout(world())->speed, speed);
    EXPECT_NE(session_.liveReload().panelText().find(expected), std::string::npos);

    // A file cut short does not load either.
    write("Scenes/Level1", "{\"name\": \"Level1\", \"objects\": [");
    EXPECT_FALSE(session_.liveReload().checkNow());
    run(2);
    EXPECT_NE(session_.liveReload().panelText().find("Scenes/Level1.json: not valid JSON"),
              std::string::npos)
        << session_.liveReload().panelText();
    // After the truncated file too, the running level still has its spout.
    ASSERT_NE(spout(world()), nullptr);

    // Mended (with an edit of its own), it reloads and the panel goes.
    fs::copy_file(fs::path(RIVULET_SOURCE_ASSETS) / "Scenes/Level1.json", file("Scenes/Level1"),
                  fs::copy_options::overwrite_existing);
    // The shipped file had to be copied back first, because edit() cannot parse the truncated one.
    // The new speed tells this reload from a level merely kept.
    edit("Scenes/Level1", breakSpout("speed", 2.75));
    EXPECT_TRUE(session_.liveReload().checkNow());
    run(10);
    EXPECT_FLOAT_EQ(spout(world())->speed, 2.75f);
    EXPECT_EQ(session_.liveReload().panelText(), "");
}

TEST_F(LiveReloadTest, RetryReadsTheFilesAgain) {
    edit("Settings/GameSettings", [](json& j) { j["pointExtensionMax"] = 4.5; });
    // There is no checkNow() here, so the edited settings can come in only through R.
    world().input().keyPress(rv::Key::R);
    world().input().keyRelease(rv::Key::R);
    run(10);
    TouchControl* touch = world().findFirst<TouchControl>();
    ASSERT_TRUE(touch && touch->settings);
    EXPECT_FLOAT_EQ(touch->settings->pointExtensionMax, 4.5f);
}

}  // namespace
