// A session reads taps and drags against the size it is run at, with or without a window or a
// screenshot: recorded input made for a phone-sized screen lands where it was aimed.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_types.h"
#include "platform/app/save_notice.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/store/key_value_store.h"

// Starts headless sessions with different options and checks what reaches the world: the screen
// size its input uses, its worker pool, and the notice for a save that fails. Types are registered
// before a session starts, since scenes are built from them. Each test has its own data folder
// under the temporary directory, so no player's save is touched.
TEST(SessionTest, PointerEventsAreReadAgainstTheRunsScreenSize) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    rv::Options options;
    options.headless = true;
    options.assetDir = RIVULET_SOURCE_ASSETS;
    options.width = 390;
    options.height = 844;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "rivulet-session-test";
    options.dataDir = data.string();
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    EXPECT_EQ(session.world().input().screenSize(), rv::Vec2(390, 844));
    std::filesystem::remove_all(data);
}

TEST(SessionTest, TheWorldsLoopsRunOnTheThreadsAskedFor) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "rivulet-session-threads-test";
    // Pairs of the count asked for and the count expected: 3 gives 3, 1 gives 1, and 0 stands for
    // as many as the machine offers.
    for (const auto& [asked, made] :
         {std::pair{3, 3}, std::pair{1, 1}, std::pair{0, rv::WorkerPool::machineThreads()}}) {
        rv::Options options;
        options.headless = true;
        options.assetDir = RIVULET_SOURCE_ASSETS;
        options.dataDir = data.string();
        options.threads = asked;
        rv::Session session;
        std::string error;
        ASSERT_TRUE(session.start(options, error)) << error;
        EXPECT_EQ(session.workers().threads(), made) << asked;
        // Compared by address: the world must use the session's own pool, not another of the same
        // size.
        EXPECT_EQ(session.world().workers(), &session.workers());
    }
    std::filesystem::remove_all(data);
}

TEST(SessionTest, ASaveThatCannotBeWrittenIsShownOnScreenOnce) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "rivulet-session-notice";
    // A real progress.json left from before would make the folder creation below fail.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "progress.json");  // a folder where the save goes
    rv::Options options;
    options.headless = true;
    options.assetDir = RIVULET_SOURCE_ASSETS;
    options.dataDir = data.string();
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    ASSERT_NE(session.saveNotice(), nullptr);
    // Nothing has been stored yet, so this step must leave the notice empty. It shows that the
    // text seen later comes from the failed save.
    session.step(1.0f / 60);
    EXPECT_EQ(session.saveNotice()->shown(), "");
    session.world().store().setInt("LevelCount", 1);
    session.step(1.0f / 60);
    EXPECT_NE(session.saveNotice()->shown().find("Progress cannot be saved"), std::string::npos);
    // 540 steps of 1/60 s are nine seconds, by which time the notice must have gone.
    for (int i = 0; i < 9 * 60; ++i)
        session.step(1.0f / 60);
    EXPECT_EQ(session.saveNotice()->shown(), "");
    session.world().store().setInt("LevelCount", 2);  // failing again: logged, not shown again
    session.step(1.0f / 60);
    EXPECT_EQ(session.saveNotice()->shown(), "");
    std::filesystem::remove_all(data);
}
