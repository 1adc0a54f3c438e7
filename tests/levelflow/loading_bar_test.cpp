// The loading scene's bar fills over the loading screen's wait and never goes back.
#include <gtest/gtest.h>

#include "levelflow/loading_bar.h"
#include "levelflow/loading_screen.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace {

TEST(LoadingBarTest, FillsWithTheWait) {
    rv::Log::setEcho(false);
    rv::World world;
    rv::SceneObject& fill = world.createUIObject("Fill");
    fill.transform().rect()->anchorMin = {0, 0};
    fill.transform().rect()->anchorMax = {0, 1};
    rv::SceneObject& o = world.createObject("Bar");
    LoadingBar& bar = o.addComponent<LoadingBar>();
    bar.fill.reset(&fill.transform());
    LoadingScreen& screen = world.createObject("Screen").addComponent<LoadingScreen>();
    screen.levelLoadDelay = 2.0f;
    screen.setEnabled(false);  // only its delay matters here: no load is asked for
    bar.loadingScreen.reset(&screen);
    world.step(0.0f);
    for (int i = 0; i < 50; ++i)
        world.step(0.02f);  // half the wait
    EXPECT_NEAR(bar.Progress(), 0.45f, 0.02f);
    EXPECT_NEAR(fill.transform().rect()->anchorMax.x, bar.Progress(), 1e-6f);
    float last = bar.Progress();
    for (int i = 0; i < 100; ++i) {
        world.step(0.02f);
        EXPECT_GE(bar.Progress(), last);
        last = bar.Progress();
    }
    EXPECT_GE(bar.Progress(), 0.9f);
}

}  // namespace
