// The shipped "UI" scene beside the shipped level 1, run as the program runs it: the screen's
// Next and Retry buttons pressed with the pointer reach the level's loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game_types.h"
#include "levelflow/level_complete_ui.h"
#include "levelflow/level_loader.h"
#include "levelflow/ui_manager.h"
#include "platform/app/session.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/sdk_outbox.h"
#include "platform/store/key_value_store.h"
#include "platform/text/text_types.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_types.h"

namespace fs = std::filesystem;

namespace {

class UISceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rv::Log::setEcho(false);
        rv::TypeRegistry& r = rv::TypeRegistry::global();
        // The registry is global and outlives a single test, so each group of types is added only
        // if one of its names is still missing.
        if (!r.find("UIManager")) Game::RegisterTypes(r);
        if (!r.find("Canvas")) rv::registerUiTypes(r);
        if (!r.find("Label")) rv::registerTextTypes(r);
    }
    void TearDown() override { fs::remove_all(data); }
    /// A run at level 1, with no saved progress unless `keepSave`.
    void start(bool keepSave = false) {
        data = fs::temp_directory_path() / "rivulet-levelflow-ui-scene";
        // Keeping the folder is what lets a second start() in the same test act as a relaunch with
        // the saved progress.
        if (!keepSave) fs::remove_all(data);
        rv::Options o;
        o.headless = true;
        o.start = 1;
        o.assetDir = RIVULET_SOURCE_ASSETS;
        o.dataDir = data.string();
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap start() in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(session.start(o, error)) << error;
        frames(6);  // the "UI" load beside the level and everyone's first frames
        ASSERT_NE(UIManager::Instance(), nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            session.step(1.0f / 60.0f);
    }
    rv::World& world() { return session.world(); }
    /// A press and release at the middle of the object at `path` under the canvas.
    void tap(const std::string& path) {
        rv::SceneObject* canvas = world().find("Canvas");
        ASSERT_NE(canvas, nullptr);
        rv::Transform* button = canvas->transform().find(path);
        ASSERT_NE(button, nullptr) << path;
        const rv::ScreenRect r = rv::screenRectOf(*button, world().input().screenSize());
        // A rectangle from (100, 40) to (300, 80) is pressed at (200, 60).
        const rv::Vec2 middle = (r.min + r.max) * 0.5f;
        world().input().pointerPress(middle);
        // The press and the release fall in separate frames, so the UI sees the button go down
        // before it comes up.
        frames(1);
        world().input().pointerRelease(middle);
        frames(1);
    }
    int reportsWithStatus(int status) {
        int n = 0;
        // The kind is checked as well as the status, so records of other kinds are not counted.
        for (const rv::SdkRecord& rec : rv::SdkOutbox::of(world()).records())
            if (rec.kind == "progression" && rec.status == status) ++n;
        return n;
    }

    fs::path data;
    rv::Session session;
};

TEST_F(UISceneTest, TheScreenButtonsReachTheLevelLoader) {
    struct Case {
        const char* button;
        int reportStatus;  // 2 completion, 3 failure
        int counter;
        int nextLevel;
    };
    const Case cases[] = {
        {"Level Complete/Panel/Card/Next Button", 2, 1, 2},
        {"Level Complete/Panel/Card/Retry Button", 3, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case starts on an emptied folder, so the counter begins at 0: Next makes it 1 and
        // Retry leaves it at 0.
        ASSERT_NO_FATAL_FAILURE(start());
        // This pointer belongs to the level being left. It is read before the ten frames that
        // replace that level and must not be used after them.
        LevelLoader* loader = LevelLoader::Instance();
        ASSERT_NE(loader, nullptr);
        // The handle tells one loading of a scene from another. Retry ends at build index 1 again,
        // so the index alone could not show that a reload took place.
        const uint64_t level = world().activeScene().handle;
        // Space opens the level-complete screen, which holds both buttons.
        world().input().keyPress(rv::Key::Space);
        frames(1);
        tap(c.button);
        EXPECT_EQ(reportsWithStatus(c.reportStatus), 1) << c.button;
        EXPECT_EQ(loader->levelCounter, c.counter) << c.button;
        EXPECT_EQ(world().store().getInt(LevelLoader::kLevelCountKey, 0), c.counter) << c.button;
        frames(10);
        EXPECT_NE(world().activeScene().handle, level) << c.button;
        EXPECT_EQ(world().scenes().activeBuildIndex(), c.nextLevel) << c.button;
    }
}

TEST_F(UISceneTest, TheRetryButtonOfPlayAppearsLaterAndReloads) {
    ASSERT_NO_FATAL_FAILURE(start());
    rv::SceneObject* canvas = world().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    rv::SceneObject& retry = canvas->transform().find("Retry Button")->object();
    EXPECT_FALSE(retry.activeSelf());
    // 210 frames at 1/60 s make 3.5 seconds, enough for the button to have appeared.
    frames(3 * 60 + 30);
    ASSERT_TRUE(retry.activeSelf());
    // The reload returns to the same build index, so the new handle is the evidence for it.
    const uint64_t level = world().activeScene().handle;
    tap("Retry Button");
    EXPECT_EQ(reportsWithStatus(3), 1);
    frames(10);
    EXPECT_NE(world().activeScene().handle, level);
    EXPECT_EQ(world().scenes().activeBuildIndex(), 1);
}

TEST_F(UISceneTest, TheMuteButtonSilencesTheGameAndTheChoiceOutlivesTheRun) {
    ASSERT_NO_FATAL_FAILURE(start());
    rv::SceneObject* canvas = world().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    rv::Transform* mute = canvas->transform().find("Mute Button");
    ASSERT_NE(mute, nullptr);
    const rv::Image* icon = mute->find("Icon")->object().getComponent<rv::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(rv::Audio::of(world()).muted());
    EXPECT_EQ(icon->sprite, "Textures/UI/SoundOn");
    // Beside the retry button, not over it (the retry button shows a while after the start).
    frames(3 * 60 + 30);
    rv::Transform* retry = canvas->transform().find("Retry Button");
    ASSERT_TRUE(retry->object().activeSelf());
    const rv::Vec2 screen = world().input().screenSize();
    // Two rectangles are apart if one ends before the other begins along at least one axis.
    // Touching edges count as apart.
    const rv::ScreenRect a = rv::screenRectOf(*mute, screen), b = rv::screenRectOf(*retry, screen);
    EXPECT_TRUE(a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y ||
                b.max.y <= a.min.y);

    tap("Mute Button");
    EXPECT_TRUE(rv::Audio::of(world()).muted());
    // The fallback is the opposite of the expected value, here and in the later check for 0, so a
    // missing entry can't pass as a saved one.
    EXPECT_EQ(world().store().getInt("Muted", 0), 1);
    EXPECT_EQ(icon->sprite, "Textures/UI/SoundOff");
    // The tap is still logged while muted, with a suffix, which also shows that the mute took
    // effect before the button's own sound.
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "Sound: tap (muted)"));
    EXPECT_EQ(world().scenes().activeBuildIndex(), 1) << "the tap reached another button";

    // A new run reads the saved choice back: silent from the start, the icon crossed out.
    ASSERT_NO_FATAL_FAILURE(start(true));
    // The second start() built a new world, so the canvas, button and icon are looked up again;
    // the old pointers belong to the previous run.
    canvas = world().find("Canvas");
    mute = canvas->transform().find("Mute Button");
    icon = mute->find("Icon")->object().getComponent<rv::Image>();
    EXPECT_TRUE(rv::Audio::of(world()).muted());
    EXPECT_EQ(icon->sprite, "Textures/UI/SoundOff");
    // Cleared so that the sound looked for below can only come from the tap that follows.
    rv::Log::clear();
    tap("Mute Button");
    EXPECT_FALSE(rv::Audio::of(world()).muted());
    EXPECT_EQ(world().store().getInt("Muted", 1), 0);
    EXPECT_EQ(icon->sprite, "Textures/UI/SoundOn");
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "Sound: tap"));
}

TEST_F(UISceneTest, TheScreensButtonsTapAndItOpensWithTheChime) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Drops what the start logged, so the chime has to come from opening the screen.
    rv::Log::clear();
    world().input().keyPress(rv::Key::Space);
    frames(1);
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "Sound: complete"));
    // One frame after opening, the screen already takes a tap.
    tap("Level Complete/Panel/Card/Next Button");
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "Sound: tap"));
}

}  // namespace
