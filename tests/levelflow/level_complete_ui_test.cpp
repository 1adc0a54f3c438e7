// The level-complete screen and its manager on a small screen built in code: the once-only fade,
// the retry button's timing, the debug key.
#include <gtest/gtest.h>

#include "levelflow/level_complete_ui.h"
#include "levelflow/ui_manager.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace {

// Builds a canvas with the retry button and the level-complete screen, whose panel is a child
// object, and a manager that refers to both. Tests show the screen through the manager, the space
// key or not at all, then step the world and read the panel, the group's alpha and the retry
// button. The constructor runs one frame, after which the panel and the button are hidden.
struct ScreenFixture {
    rv::World world;
    UIManager* manager = nullptr;
    LevelCompleteUI* screen = nullptr;
    rv::CanvasGroup* group = nullptr;
    rv::SceneObject* panel = nullptr;
    rv::SceneObject* retry = nullptr;

    ScreenFixture() {
        rv::Log::setEcho(false);
        // In a batch, as a scene file is built: references are set before anything is created.
        world.beginBatch();
        rv::SceneObject& canvas = world.createUIObject("Canvas");
        canvas.addComponent<rv::Canvas>();
        retry = &world.createUIObject("Retry Button");
        retry->transform().setParent(&canvas.transform(), false);
        rv::SceneObject& complete = world.createUIObject("Level Complete");
        complete.transform().setParent(&canvas.transform(), false);
        group = &complete.addComponent<rv::CanvasGroup>();
        screen = &complete.addComponent<LevelCompleteUI>();
        panel = &world.createUIObject("Panel");
        panel->transform().setParent(&complete.transform(), false);
        manager = &world.createObject("UI Manager").addComponent<UIManager>();
        manager->levelCompleteUI.reset(&complete);
        manager->retryButton.reset(retry);
        world.endBatch();
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1.0f / 60.0f);
    }
    // `seconds` is a moment on the world's clock, not a duration, so frames already run count
    // towards it.
    void runUntil(double seconds) {
        while (world.time().time < seconds)
            frames(1);
    }
};

TEST(LevelCompleteUITest, FadesInOnceAndASecondShowOnlyHidesRetryAgain) {
    ScreenFixture f;
    EXPECT_EQ(UIManager::Instance(), f.manager);
    EXPECT_FALSE(f.panel->activeSelf());
    EXPECT_FALSE(f.retry->activeSelf());

    f.manager->ShowLevelCompleteUI();
    EXPECT_TRUE(f.panel->activeSelf());
    EXPECT_EQ(f.group->alpha, 0.0f);
    f.frames(9);  // 0.15 s of the 0.3 s fade
    EXPECT_GT(f.group->alpha, 0.2f);
    EXPECT_LT(f.group->alpha, 1.0f);
    // 21 frames in all, 0.35 s, so the 0.3 s fade is over.
    f.frames(12);
    EXPECT_FLOAT_EQ(f.group->alpha, 1.0f);

    // Switched on by hand, since it is still hidden this early and the second show would have
    // nothing to hide.
    f.retry->setActive(true);
    f.group->alpha = 0.5f;  // a second fade would move it
    f.manager->ShowLevelCompleteUI();
    // Half a second is longer than a whole fade, yet the clock stays under 1 s, well before the
    // button's own 3.5 s.
    f.frames(30);
    EXPECT_FALSE(f.retry->activeSelf());
    EXPECT_EQ(f.group->alpha, 0.5f);
    EXPECT_TRUE(f.panel->activeSelf());
}

TEST(LevelCompleteUITest, RetryButtonAppearsAfterThreeAndAHalfSecondsEvenOverTheScreen) {
    for (bool completeEarly : {false, true}) {
        ScreenFixture f;
        if (completeEarly) {
            // Showing the screen hides the button but leaves its timer running, so the button
            // still appears on time.
            f.runUntil(1.0);
            f.manager->ShowLevelCompleteUI();
        }
        // The two checks stand three frames either side of 3.5 s, so rounding in the clock cannot
        // decide them.
        f.runUntil(3.45);
        EXPECT_FALSE(f.retry->activeSelf()) << completeEarly;
        f.runUntil(3.55);
        EXPECT_TRUE(f.retry->activeSelf()) << completeEarly;
        EXPECT_EQ(f.screen->shown(), completeEarly);
    }
}

TEST(LevelCompleteUITest, WithoutAScreenReferenceShowingStillHidesRetry) {
    ScreenFixture f;
    // With the reference cleared, the manager must skip the screen and still reach the button.
    f.manager->levelCompleteUI.reset();
    f.retry->setActive(true);
    f.manager->ShowLevelCompleteUI();
    EXPECT_FALSE(f.retry->activeSelf());
    EXPECT_FALSE(f.screen->shown());
    EXPECT_FALSE(f.panel->activeSelf());
}

TEST(LevelCompleteUITest, TheSpaceKeyShowsTheScreen) {
    ScreenFixture f;
    // Past 3.5 s the button is visible, so its hiding can be put down to the key.
    f.runUntil(4.0);
    ASSERT_TRUE(f.retry->activeSelf());
    f.world.input().keyPress(rv::Key::Space);
    f.frames(1);
    EXPECT_TRUE(f.screen->shown());
    EXPECT_TRUE(f.panel->activeSelf());
    EXPECT_FALSE(f.retry->activeSelf());
}

TEST(LevelCompleteUITest, NextAndRetryWithoutALoaderWarnAndDoNothingElse) {
    ScreenFixture f;  // no level, so no LevelLoader
    // The log is shared by the whole process; clearing it ensures that the warnings found below
    // come from these two calls.
    rv::Log::clear();
    // The call by name reports true even though no level can be loaded; only the log tells of the
    // missing loader.
    EXPECT_TRUE(f.screen->invokeMethod("NextLevel"));
    EXPECT_TRUE(f.screen->invokeMethod("Retry"));
    EXPECT_TRUE(rv::Log::contains("no LevelLoader to load the next level"));
    EXPECT_TRUE(rv::Log::contains("no LevelLoader to reload the level"));
}

}  // namespace
