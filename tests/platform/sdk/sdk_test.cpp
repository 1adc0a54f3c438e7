// The two analytics SDK layers: what they deliver, when they refuse, and where it is recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/sdk/sdk_outbox.h"
#include "platform/sdk/social_sdk.h"
#include "platform/sdk/stats_sdk.h"
#include "platform/store/key_value_store.h"

namespace fs = std::filesystem;

namespace {

// Complete settings for the stats layer. Both values contain "key-", so one search for that text
// in a record covers the two of them.
std::shared_ptr<rv::StatsSdkSettings> statsKeys() {
    auto s = std::make_shared<rv::StatsSdkSettings>();
    s->gameKey = "game-key-1234";
    s->secretKey = "secret-key-5678";
    return s;
}

// Settings for the social layer: frames is how many world steps initialisation takes, and fail
// makes it end without success. The shared pointer lets a test change them after configure.
std::shared_ptr<rv::SocialSdkSettings> socialApp(int frames = 3, bool fail = false) {
    auto s = std::make_shared<rv::SocialSdkSettings>();
    s->appId = "app-42";
    s->clientToken = "token-9999";
    s->initializationFrames = frames;
    s->failInitialization = fail;
    return s;
}

// Finds the text anywhere inside a kept log line, so a key embedded in a longer message is noticed
// too.
bool logMentions(const std::string& text) {
    for (const rv::LogLine& l : rv::Log::lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

class SdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rv::Log::setEcho(false);
        // The log is shared by the whole process; lines of an earlier test could otherwise satisfy
        // a check or break one.
        rv::Log::clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1.0f / 60.0f);
    }
    // The SDKs and the outbox are reached through their world, so a new world for each test also
    // means uninitialised SDKs and no records.
    rv::World world;
};

TEST_F(SdkTest, ProgressionEventsAreRecordedOnlyOnceInitialisedAndNeverShowTheKeys) {
    rv::StatsSdk& sdk = rv::StatsSdk::of(world);
    // Sent too early, this event is lost, not queued: the three records counted below do not
    // include it.
    sdk.addProgressionEvent(rv::ProgressionStatus::Start, "Level_0");
    EXPECT_TRUE(rv::Log::contains("dropped, the SDK is not initialised"));

    sdk.configure(statsKeys());
    // The stats layer is ready when initialize returns, while the social layer needs further
    // frames.
    sdk.initialize();
    ASSERT_TRUE(sdk.initialized());
    // Two steps give the records something to show: frame 2 and a time of 2/60 s.
    frames(2);
    sdk.addProgressionEvent(rv::ProgressionStatus::Start, "Level_4");
    sdk.addProgressionEvent(rv::ProgressionStatus::Complete, "Level_4");
    sdk.addProgressionEvent(rv::ProgressionStatus::Fail, "Level_5");

    const auto& records = rv::SdkOutbox::of(world).records();
    // ASSERT guards the loop below, which reads three entries by index.
    ASSERT_EQ(records.size(), 3u);
    // The statuses are recorded as numbers: Start is 1, Complete is 2 and Fail is 3.
    const std::pair<int, const char*> expected[] = {{1, "Level_4"}, {2, "Level_4"}, {3, "Level_5"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].service, "game-analytics");
        EXPECT_EQ(records[i].kind, "progression");
        EXPECT_EQ(records[i].status, expected[i].first);
        EXPECT_EQ(records[i].level, expected[i].second);
        EXPECT_EQ(records[i].frame, 2);
        EXPECT_NEAR(records[i].time, 2.0 / 60.0, 1e-6);
    }
    EXPECT_TRUE(rv::Log::contains("progression event complete \"Level_4\""));
    EXPECT_FALSE(logMentions("game-key-1234") || logMentions("secret-key-5678"));
    for (const auto& r : records)
        EXPECT_EQ(r.toJson().dump().find("key-"), std::string::npos);
}

TEST_F(SdkTest, StatsWithoutUsableSettingsStaysUninitialised) {
    // No settings reader is installed here, so nothing can be found.
    rv::StatsSdk::of(world).initialize();
    EXPECT_FALSE(rv::StatsSdk::of(world).initialized());
    EXPECT_TRUE(rv::Log::contains("no settings at \"Settings/StatsSdkSettings\""));

    // A second world has its own SDK, so the failed attempt above has no part in this one.
    rv::World other;
    auto keyless = statsKeys();
    // The game key is still there: one missing key is enough to refuse, and the refusal must not
    // print the other.
    keyless->secretKey.clear();
    rv::StatsSdk::of(other).configure(keyless);
    rv::StatsSdk::of(other).initialize();
    EXPECT_FALSE(rv::StatsSdk::of(other).initialized());
    EXPECT_FALSE(logMentions("game-key-1234"));
}

TEST_F(SdkTest, SocialInitialisationCompletesOnALaterFrameAndCallsBack) {
    rv::SocialSdk& sdk = rv::SocialSdk::of(world);
    sdk.configure(socialApp(3));
    int calls = 0;
    bool initialisedInCallback = false;
    sdk.init(
        [&] {
            ++calls;
            // Read inside the callback, this shows that the state changes before the callback is
            // run, so a caller may use the SDK from there.
            initialisedInCallback = sdk.isInitialized();
        },
        nullptr);
    EXPECT_TRUE(sdk.isInitializing());
    sdk.logAppEvent("startedLevel", 0.0f);  // too early: dropped
    frames(2);
    // Two of the three configured frames have passed; the third completes the initialisation.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk.isInitialized());
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(initialisedInCallback);
    EXPECT_FALSE(sdk.isInitializing());
    // Further frames must not repeat the callback.
    frames(5);
    EXPECT_EQ(calls, 1);

    sdk.activateApp();
    sdk.logAppEvent("completedLevel", 0.0f);
    // No value is given here, so the record holds null, whereas the explicit 0.0f above is kept as
    // a number.
    sdk.logAppEvent("tapped");
    sdk.logAppEvent("bought", 2.5f, {{"item", "hat"}});
    const auto& records = rv::SdkOutbox::of(world).records();
    // The activation and three events; the event sent during initialisation was not held back for
    // later delivery.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, "activate-app");
    EXPECT_EQ(records[1].toJson()["name"], "completedLevel");
    EXPECT_EQ(records[1].toJson()["value"], 0.0);  // a present zero, not an absent value
    EXPECT_TRUE(records[2].toJson()["value"].is_null());
    EXPECT_EQ(records[3].toJson()["value"], 2.5);
    EXPECT_EQ(records[3].toJson()["parameters"]["item"], "hat");
    for (const auto& r : records)
        EXPECT_EQ(r.service, "social-network");
    EXPECT_FALSE(logMentions("token-9999"));
}

TEST_F(SdkTest, SocialInitialisationCanFailAndBeStartedAgain) {
    rv::SocialSdk& sdk = rv::SocialSdk::of(world);
    auto settings = socialApp(1, true);
    sdk.configure(settings);
    int calls = 0;
    sdk.init([&] { ++calls; }, nullptr);
    frames(1);
    // The callback reports the end of the attempt, not success: it runs after a failure as well,
    // so callers have to ask isInitialized.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sdk.isInitialized());
    sdk.activateApp();
    // A failed SDK refuses calls just as one that was never started does.
    EXPECT_TRUE(rv::SdkOutbox::of(world).records().empty());

    // The SDK works with this same settings object, so the change takes effect without another
    // configure.
    settings->failInitialization = false;
    sdk.init([&] { ++calls; }, nullptr);
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(sdk.isInitialized());
}

TEST_F(SdkTest, OnlyTheFirstInitialisationsCanBeMadeToFail) {
    rv::SocialSdk& sdk = rv::SocialSdk::of(world);
    auto settings = socialApp(1);
    settings->failFirstInitializations = 2;
    sdk.configure(settings);
    std::vector<bool> seen;
    for (int attempt = 0; attempt < 3; ++attempt) {
        sdk.init([&] { seen.push_back(sdk.isInitialized()); }, nullptr);
        // One frame finishes an attempt with these settings; without it the next init would join
        // the attempt still under way.
        frames(1);
    }
    // The first two attempts use up the configured failures and the third succeeds.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
}

TEST_F(SdkTest, ASecondInitWhileOneIsUnderWayJoinsIt) {
    rv::SocialSdk& sdk = rv::SocialSdk::of(world);
    sdk.configure(socialApp(4));
    int first = 0, second = 0;
    sdk.init([&] { ++first; }, nullptr);
    frames(2);
    sdk.init([&] { ++second; }, nullptr);
    // This is frame 4 of the first init. Both callbacks run now; had the second init started its
    // own wait, it would have needed until frame 6.
    frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(SdkTest, TheWindowFrontEndReachesTheHideCallback) {
    rv::socialSdkWindowShown(false);  // an SDK nobody used yet: nothing to tell
    std::vector<bool> heard;
    rv::SocialSdk::of(world).configure(socialApp());
    // The completion callback may be null. The hide callback works from init on: no frame is
    // stepped here, so initialisation is still under way when it is called.
    rv::SocialSdk::of(world).init(nullptr, [&](bool shown) { heard.push_back(shown); });
    rv::socialSdkWindowShown(false);
    rv::socialSdkWindowShown(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(SdkOutboxTest, RecordsGoToALineFileBesideTheStoreOrStayInMemory) {
    rv::Log::setEcho(false);
    const fs::path dir = fs::temp_directory_path() / "rivulet-sdk-outbox";
    // Lines left by an interrupted run would otherwise be able to add to the count below.
    fs::remove_all(dir);
    {
        // The block ends the world before the file is read back, so nothing still holds it open
        // for writing.
        rv::World world;
        // The store is set before the SDK is first used, because the outbox takes the folder of
        // its file from it.
        world.setStore(std::make_unique<rv::KeyValueStore>(dir / "progress.json"));
        rv::StatsSdk::of(world).configure(statsKeys());
        rv::StatsSdk::of(world).initialize();
        rv::StatsSdk::of(world).addProgressionEvent(rv::ProgressionStatus::Start, "Level_1");
        rv::StatsSdk::of(world).addProgressionEvent(rv::ProgressionStatus::Fail, "Level_1");
        EXPECT_EQ(rv::SdkOutbox::of(world).file(), dir / "sdk-outbox.jsonl");
    }
    std::ifstream in(dir / "sdk-outbox.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "game-analytics");
    EXPECT_EQ(lines[0]["status"], 1);
    EXPECT_EQ(lines[1]["status"], 3);
    EXPECT_EQ(lines[1]["level"], "Level_1");
    EXPECT_TRUE(lines[1].contains("time"));

    // A memory-only store: records are kept, no file appears anywhere.
    rv::World memory;
    // No store is set on this world, so the outbox has no folder to write to and file() stays
    // empty.
    rv::StatsSdk::of(memory).configure(statsKeys());
    rv::StatsSdk::of(memory).initialize();
    rv::StatsSdk::of(memory).addProgressionEvent(rv::ProgressionStatus::Start, "Level_0");
    EXPECT_TRUE(rv::SdkOutbox::of(memory).file().empty());
    EXPECT_EQ(rv::SdkOutbox::of(memory).records().size(), 1u);
    fs::remove_all(dir);
}

TEST(SdkOutboxTest, ALongRunKeepsOnlyTheLatestRecordsInMemory) {
    rv::Log::setEcho(false);
    rv::World world;
    rv::SdkOutbox& outbox = rv::SdkOutbox::of(world);
    for (int i = 0; i < 5000; ++i) {
        // Records are handed straight to the outbox, without an SDK, to fill it quickly.
        rv::SdkRecord r;
        r.service = "game-analytics";
        r.kind = "progression";
        r.level = "Level_" + std::to_string(i);
        outbox.deliver(r, "record");
    }
    // 5000 must stay above the limit, or nothing would be dropped and this would not hold.
    EXPECT_EQ(outbox.records().size(), rv::SdkOutbox::kKeptRecords);
    EXPECT_EQ(outbox.records().back().level, "Level_4999");
    // The oldest records go first: with a limit of 1000, for instance, the first one left would be
    // Level_4000.
    EXPECT_EQ(outbox.records().front().level,
              "Level_" + std::to_string(5000 - rv::SdkOutbox::kKeptRecords));
}

}  // namespace
