#pragma once
// A build list made in code: index 0 a loading scene, then levels, last "UI", each level with one
// "Level Loader" object carrying LevelLoader and LevelAnalytics. The SDKs are configured in code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/level_analytics.h"
#include "levelflow/level_loader.h"
#include "levelflow/loading_screen.h"
#include "platform/base/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/sdk/sdk_outbox.h"
#include "platform/sdk/social_sdk.h"
#include "platform/sdk/stats_sdk.h"
#include "platform/store/key_value_store.h"
#include "support/sdk_reports.h"

namespace flowtest {

struct CodeBuildList : rv::SceneSource {
    int scenes = 4;
    float levelLoadDelay = 0.2f;
    bool loaderInUI = false;  // a LevelLoader placed in the additive "UI" scene

    int count() const override { return scenes; }
    std::string name(int i) const override {
        if (i == 0) return "Loading";
        if (i == scenes - 1) return "UI";
        return "Level" + std::to_string(i);
    }
    std::string path(int i) const override { return "Scenes/" + name(i); }
    void build(rv::World& w, rv::Scene& s, int i) override {
        if (i == scenes - 1) {
            rv::SceneObject& canvas = w.createObject("Canvas", &s);
            if (loaderInUI) canvas.addComponent<LevelLoader>();
            return;
        }
        rv::SceneObject& o = w.createObject("Level Loader", &s);
        o.addComponent<LevelLoader>();
        if (i == 0)
            o.addComponent<LoadingScreen>().levelLoadDelay = levelLoadDelay;
        else
            o.addComponent<LevelAnalytics>();
    }
};

class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rv::Log::setEcho(false);
        rv::Log::clear();
    }
    /// A new run on a list of `scenes`, started at `start` with the counter at `counter`.
    void startRun(int scenes, int start, int counter = 0) {
        world.reset();
        world = std::make_unique<rv::World>();
        list = std::make_shared<CodeBuildList>();
        list->scenes = scenes;
        world->scenes().setSource(list);
        auto keys = std::make_shared<rv::StatsSdkSettings>();
        keys->gameKey = "g";
        keys->secretKey = "s";
        rv::StatsSdk::of(*world).configure(keys);
        auto social = std::make_shared<rv::SocialSdkSettings>();
        social->appId = "app";
        social->initializationFrames = 1;
        rv::SocialSdk::of(*world).configure(social);
        if (counter) world->store().setInt("LevelCount", counter);
        ASSERT_TRUE(world->scenes().loadNow(start));
        frames(3);  // first frames, the "UI" load, the social SDK's initialisation
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->step(1.0f / 60.0f);
    }
    /// Steps until the active scene is another instance than now (at most `limit` frames).
    bool stepUntilSwitched(int limit = 20) {
        const uint64_t before = world->activeScene().handle;
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (world->activeScene().handle != before) return true;
        }
        return false;
    }
    int active() const { return world->scenes().activeBuildIndex(); }
    LevelLoader& loader() const { return *LevelLoader::Instance(); }
    int stored() const { return world->store().getInt("LevelCount", -1); }
    int logCount(const std::string& needle) const {
        int n = 0;
        for (const rv::LogLine& l : rv::Log::lines())
            if (l.text.find(needle) != std::string::npos) ++n;
        return n;
    }
    /// Progression and app events of the run as "stats STATUS LEVEL" / "social NAME VALUE".
    std::vector<std::string> reports() const { return rv::test::sdkReports(*world); }

    std::unique_ptr<rv::World> world;
    std::shared_ptr<CodeBuildList> list;
};

}  // namespace flowtest
