// The analytics fan-out and its two back ends, on worlds whose SDKs are configured in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "analytics/analytics_manager.h"
#include "analytics/level_analytics.h"
#include "analytics/social_event_handler.h"
#include "analytics/stats_event_handler.h"
#include "core/manager/managers_controller.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/sdk/sdk_outbox.h"
#include "platform/sdk/social_sdk.h"
#include "platform/sdk/stats_sdk.h"
#include "support/sdk_reports.h"

using Tavo::Core::Analytics::AnalyticsManager;
using Tavo::Core::Analytics::LevelProgressionEvent;
using LevelData = AnalyticsManager::LevelData;

namespace {

// Sends level starts, completions and failures through AnalyticsManager and checks who hears them,
// in what order and what happens when a back end throws or is not ready. The fixture gives each
// test a fresh world, adding a LevelAnalytics brings in the two real back ends, and stepping
// frames lets the social one finish initialising. Real reports are read back as text from the
// world's outbox, while RecordingHandler writes to a vector owned by the test. Registrations
// belong to the run: once the world is replaced, the handler list is empty again.
struct Heard {
    std::string who;
    LevelProgressionEvent event;
    std::string levelName;
};

// A back end that writes down what reaches it, or throws.
class RecordingHandler : public Tavo::Core::Analytics::IAnalyticEventHandler<LevelData> {
  public:
    // The vector is held by reference, so it must outlive every dispatch that can reach this
    // handler.
    RecordingHandler(std::string who, std::vector<Heard>& heard, bool throws = false)
        : who_(std::move(who)), heard_(heard), throws_(throws) {}
    void Initialize() override {}
    void LogLevelEvent(LevelProgressionEvent event, LevelData data) override {
        // Throws before recording, so a failing handler leaves no entry and an empty vector also
        // proves that no later handler ran.
        if (throws_) throw std::runtime_error("back end down");
        heard_.push_back({who_, event, data.levelName});
    }

  private:
    std::string who_;
    std::vector<Heard>& heard_;
    bool throws_;
};

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rv::Log::setEcho(false);
        // The log is static: lines left by an earlier test in the same process could satisfy the
        // has() checks here.
        rv::Log::clear();
        world = std::make_unique<rv::World>();
        configure(*world, false);
    }
    // Runs before any LevelAnalytics is added, so the back ends start with these settings. Each
    // call makes new settings objects, so a switch changed by one test does not carry over to the
    // next.
    static void configure(rv::World& w, bool socialFails) {
        auto keys = std::make_shared<rv::StatsSdkSettings>();
        keys->gameKey = "g";
        keys->secretKey = "s";
        rv::StatsSdk::of(w).configure(keys);
        social = std::make_shared<rv::SocialSdkSettings>();
        social->appId = "app";
        // Initialisation is counted in frames, not seconds: frames(3) completes it, while
        // frames(1) leaves it under way.
        social->initializationFrames = 3;
        social->failInitialization = socialFails;
        rv::SocialSdk::of(w).configure(social);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->step(1.0f / 60.0f);
    }
    // The component lives in the world, so the returned reference must not be used after
    // world.reset().
    LevelAnalytics& addLevelAnalytics(const std::string& name = "Level Loader") {
        return world->createObject(name).addComponent<LevelAnalytics>();
    }
    // The progression events and app events of the run (activations left out), as text.
    std::vector<std::string> reports() const { return rv::test::sdkReports(*world); }
    // Tests that start a second run reset this first; assigning a new world directly would
    // construct it while the old one still exists.
    std::unique_ptr<rv::World> world;
    static inline std::shared_ptr<rv::SocialSdkSettings> social;
};

TEST_F(AnalyticsTest, AReportReachesGameAnalyticsThenTheSocialNetwork) {
    LevelAnalytics& analytics = addLevelAnalytics();
    frames(3);  // the social-network SDK finishes initialising
    analytics.CompleteLevel(12);
    EXPECT_EQ(reports(), (std::vector<std::string>{"stats 2 Level_12", "social completedLevel 0"}));
    analytics.StartLevel(13);
    analytics.FailedLevel(13);
    // The outbox accumulates, so the first two entries are still those of level 12. In the stats
    // text 1 is a start, 2 a completion and 3 a failure.
    EXPECT_EQ(reports(), (std::vector<std::string>{"stats 2 Level_12", "social completedLevel 0",
                                                   "stats 1 Level_13", "social startedLevel 0",
                                                   "stats 3 Level_13", "social failedLevel 0"}));
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "Social-network SDK is initialised"));
}

TEST_F(AnalyticsTest, WhileTheSocialNetworkInitialisesOnlyGameAnalyticsHearsOfAStart) {
    LevelAnalytics& analytics = addLevelAnalytics();
    analytics.StartLevel(0);
    // These frames finish the initialisation after the report was made. The list still has no
    // social entry, so the early start was dropped rather than queued.
    frames(3);
    EXPECT_EQ(reports(), (std::vector<std::string>{"stats 1 Level_0"}));
}

TEST_F(AnalyticsTest, TheBackEndsAreRegisteredOncePerRunUnderOneKeptManager) {
    LevelAnalytics& first = addLevelAnalytics("Loader A");
    addLevelAnalytics("Loader B");
    frames(3);
    std::vector<Heard> heard;
    AnalyticsManager::AddEventHandler(std::make_shared<RecordingHandler>("extra", heard));

    // Two real back ends plus the extra one; if each loader registered its own pair, this would be
    // 5.
    EXPECT_EQ(AnalyticsManager::EventHandlers().size(), 3u);
    const auto managers = world->findAll<AnalyticsManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0]->object().name(), "AnalyticsManager");
    rv::Transform* parent = managers[0]->transform().parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->object().name(), "ManagersController");
    EXPECT_EQ(parent->object().scene(), &world->keptScene());

    first.StartLevel(2);
    EXPECT_EQ(reports(), (std::vector<std::string>{"stats 1 Level_2", "social startedLevel 0"}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].levelName, "Level_2");

    // A new world is a new run: nothing registered, no manager yet.
    world.reset();
    world = std::make_unique<rv::World>();
    EXPECT_TRUE(AnalyticsManager::EventHandlers().empty());
    // With no handler registered a report does nothing: it creates no manager and writes nothing
    // to the outbox.
    AnalyticsManager::LevelStart({"Level_0", 0});
    EXPECT_TRUE(world->findAll<AnalyticsManager>().empty());
    EXPECT_TRUE(rv::SdkOutbox::of(*world).records().empty());
}

TEST_F(AnalyticsTest, EachKindOfReportFansOutInRegistrationOrder) {
    std::vector<Heard> heard;
    AnalyticsManager::AddEventHandler(std::make_shared<RecordingHandler>("a", heard));
    AnalyticsManager::AddEventHandler(std::make_shared<RecordingHandler>("b", heard));
    AnalyticsManager::LevelStart({"L1", 0});
    AnalyticsManager::LevelComplete({"L2", 0});
    AnalyticsManager::LevelFail({"L3", 0});
    const std::pair<std::string, LevelProgressionEvent> expected[] = {
        {"a", LevelProgressionEvent::Started},   {"b", LevelProgressionEvent::Started},
        {"a", LevelProgressionEvent::Completed}, {"b", LevelProgressionEvent::Completed},
        {"a", LevelProgressionEvent::Failed},    {"b", LevelProgressionEvent::Failed}};
    // Stops the test on a wrong count, so the loop below cannot index past the end. Entry 3, for
    // example, must be "b" with Completed: the second handler's turn at the second report.
    ASSERT_EQ(heard.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(heard[i].who, expected[i].first) << i;
        EXPECT_EQ(heard[i].event, expected[i].second) << i;
    }
}

TEST_F(AnalyticsTest, AnErrorInOneBackEndEndsTheDispatchAndReachesTheCaller) {
    std::vector<Heard> heard;
    // The failing handler has to be registered first, or "later" would hear the event before the
    // error.
    AnalyticsManager::AddEventHandler(std::make_shared<RecordingHandler>("broken", heard, true));
    AnalyticsManager::AddEventHandler(std::make_shared<RecordingHandler>("later", heard));
    EXPECT_THROW(AnalyticsManager::LevelComplete({"Level_1", 0}), std::runtime_error);
    EXPECT_TRUE(heard.empty());
}

TEST_F(AnalyticsTest, AnEventOutsideTheEnumerationIsOutOfRangeInBothBackEnds) {
    Analytics::StatsEventHandler stats;
    Analytics::SocialEventHandler socialHandler;
    const auto bogus = static_cast<LevelProgressionEvent>(7);
    // Not initialised yet, the social back end drops the report before looking at it.
    EXPECT_NO_THROW(socialHandler.LogLevelEvent(bogus, {"Level_1", 0}));
    // Initialize is not called by hand here; three frames after construction the social handler is
    // ready and examines the event.
    frames(3);
    for (Tavo::Core::Analytics::IAnalyticEventHandler<LevelData>* h :
         {static_cast<Tavo::Core::Analytics::IAnalyticEventHandler<LevelData>*>(&stats),
          static_cast<Tavo::Core::Analytics::IAnalyticEventHandler<LevelData>*>(&socialHandler)}) {
        // A plain EXPECT_THROW would not show the message, which must name the argument and the
        // bad value.
        try {
            h->LogLevelEvent(bogus, {"Level_1", 0});
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("event"), std::string::npos) << what;
            EXPECT_NE(what.find('7'), std::string::npos) << what;
        }
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(AnalyticsTest, AFailedSocialInitialisationDropsReportsUntilALaterInitSucceeds) {
    // SetUp configured its world for success, so this test starts again with one whose social
    // initialisation fails.
    world.reset();
    world = std::make_unique<rv::World>();
    configure(*world, true);
    LevelAnalytics& analytics = addLevelAnalytics();
    frames(3);
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "Failed to initialise the social-network SDK"));
    analytics.StartLevel(1);
    EXPECT_EQ(reports(), (std::vector<std::string>{"stats 1 Level_1"}));

    // The SDK was given this same settings object, so the change reaches the next attempt without
    // another configure.
    social->failInitialization = false;
    // Index 1 is the social back end, registered after the stats one. The retry needs its own
    // three frames.
    AnalyticsManager::EventHandlers()[1]->Initialize();
    frames(3);
    analytics.CompleteLevel(1);
    // There is no "startedLevel" entry: the start reported during the failure is not sent later.
    EXPECT_EQ(reports(), (std::vector<std::string>{"stats 1 Level_1", "stats 2 Level_1",
                                                   "social completedLevel 0"}));
}

TEST_F(AnalyticsTest, ALaterLevelStartsTheSocialNetworkAgainAfterAFailureWithoutNewBackEnds) {
    social->failFirstInitializations = 1;
    addLevelAnalytics("Loading Loader");
    frames(3);
    EXPECT_TRUE(rv::Log::has(rv::LogLevel::Info, "Failed to initialise the social-network SDK"));
    // The next level tries again; one more level comes in while that attempt is under way.
    LevelAnalytics& level = addLevelAnalytics("Level 1 Loader");
    // One of the three frames passes, so the Level 2 loader arrives in the middle of the second
    // attempt.
    frames(1);
    addLevelAnalytics("Level 2 Loader");
    frames(3);
    level.StartLevel(4);
    EXPECT_EQ(AnalyticsManager::EventHandlers().size(), 2u);
    EXPECT_EQ(reports(), (std::vector<std::string>{"stats 1 Level_4", "social startedLevel 0"}));
    int initialised = 0;
    for (const rv::LogLine& l : rv::Log::lines())
        initialised += l.text == "Social-network SDK is initialised";
    // The failed attempt logs a different line, so a count of 2 would mean that the Level 2 loader
    // had started an attempt of its own.
    EXPECT_EQ(initialised, 1);
    // Once it is up, later levels leave it alone.
    addLevelAnalytics("Level 3 Loader");
    frames(3);
    const auto& records = rv::SdkOutbox::of(*world).records();
    // Read from the raw records because reports() leaves activations out.
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const rv::SdkRecord& r) { return r.kind == "activate-app"; }),
              1);
}

TEST_F(AnalyticsTest, HidingTheWindowStopsGameTimeAndShowingItResumes) {
    addLevelAnalytics();
    rv::socialSdkWindowShown(false);
    // No frame is stepped in this test, so the time scale must change within the call itself, even
    // though the social initialisation has not finished.
    EXPECT_EQ(world->time().timeScale, 0.0f);
    rv::socialSdkWindowShown(true);
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

}  // namespace
