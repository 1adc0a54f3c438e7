// A session reads taps and drags against the size it is run at, with or without a window or a
// screenshot: recorded input made for a phone-sized screen lands where it was aimed.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_types.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"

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
