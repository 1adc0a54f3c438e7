// What a player keeps between runs: each level's best score, saved beside the count of completed
// levels, shown on the complete screen, and opening the next level on the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ground/touch_control.h"
#include "levelflow/drag_hint.h"
#include "levelflow/hand_ui.h"
#include "levelflow/level_complete_ui.h"
#include "levelflow/level_map.h"
#include "levelflow/level_number.h"
#include "levelflow/level_progress.h"
#include "levelflow/ui_manager.h"
#include "levels/level_harness.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/key_value_store.h"
#include "platform/text/label.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"
#include "props/fps_counter.h"

namespace {

using namespace level_test;

namespace fs = std::filesystem;

// Plays Level 1's solution in `data` (kept) until the complete screen opens.
LevelCompleteUI* playLevelOne(rv::Session& session, const fs::path& data) {
    // The caller owns the session, so the screen returned here belongs to that session's world and
    // must not be used after the session ends.
    rv::Options options = levelOptions("Level1", false, data);
    std::string error;
    // GoogleTest's ASSERT macros need a function that returns void. This one returns a pointer, so
    // failures are recorded with EXPECT and the caller stops on null.
    EXPECT_TRUE(session.start(options, error)) << error;
    auto script = rv::InputScript::load(solutionPath("Level1"), error);
    EXPECT_TRUE(script) << error;
    // At most 45 * 60 = 2700 steps, 45 simulated seconds. Script frames count from 1, and each
    // frame's input goes in before the step that is to see it. A script that did not load skips
    // the loop and gives null.
    for (long f = 1; f <= 45 * 60 && script; ++f) {
        script->apply(f, session.world().input());
        session.step(1.0f / 60.0f);
        LevelCompleteUI* screen = session.world().findFirst<LevelCompleteUI>(true);
        if (screen && screen->shown()) return screen;
    }
    return nullptr;
}

TEST(LevelProgressTest, TheBestScoreIsShownSavedAndOpensTheNextLevel) {
    // Each test in this file keeps its save in a folder of its own name, so no test reads what
    // another one wrote.
    const fs::path data = fs::temp_directory_path() / "rivulet-progress-test";
    {
        // The inner block ends this session before the file is read from disk and before a second
        // session starts on it.
        rv::Session session;
        LevelCompleteUI* screen = playLevelOne(session, data);
        ASSERT_NE(screen, nullptr);
        rv::World& world = session.world();
        EXPECT_EQ(LevelProgress::Best(world, 1), 4);
        // A best score opens just the level after it: Level 1's 4 opens 2, while 3 stays closed
        // because 2 has no score yet.
        EXPECT_TRUE(LevelProgress::IsOpen(world, 2));
        EXPECT_FALSE(LevelProgress::IsOpen(world, 3));
        ASSERT_TRUE(screen->title && screen->subtitle && screen->stars);
        EXPECT_EQ(screen->title->text, "Perfect!");
        EXPECT_EQ(screen->subtitle->text, "A new best: 4 of 4");
        // With 4 of 4 scored, every star must carry the lit colour, so there is no index to
        // compare with the score as the map test has.
        for (int i = 0; i < screen->stars->childCount(); ++i)
            EXPECT_EQ(screen->stars->child(i)->object().getComponent<rv::Image>()->color,
                      screen->starOn);
    }
    // On disk beside the count, and there for a new run from the same save.
    EXPECT_EQ(rv::KeyValueStore(data / "progress.json").getInt("Best Level1"), 4);
    {
        rv::Session session;
        // levelOptions clears the folder: keep a copy of the save and put it back.
        const fs::path copy = fs::temp_directory_path() / "rivulet-progress-copy.json";
        // The copy must be made before levelOptions runs, and outside `data`, or it would be
        // cleared too. Overwriting lets it replace a copy left by a run that stopped early.
        fs::copy_file(data / "progress.json", copy, fs::copy_options::overwrite_existing);
        rv::Options options = levelOptions("Level1", false, data);
        // copy_file does not create missing folders, so the folder has to exist again first.
        fs::create_directories(data);
        fs::copy_file(copy, data / "progress.json", fs::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(session.start(options, error)) << error;
        session.step(1.0f / 60.0f);
        // Nothing is played in this session, so the 4 can only have come from the restored file.
        EXPECT_EQ(LevelProgress::Best(session.world(), 1), 4);
        EXPECT_TRUE(LevelProgress::IsOpen(session.world(), 2));
        // The copy lies beside `data`, not in it, so the remove_all below does not reach it.
        fs::remove(copy);
    }
    fs::remove_all(data);
}

TEST(LevelProgressTest, AnOlderSaveWithoutBestScoresLoadsWithItsCount) {
    const fs::path data = fs::temp_directory_path() / "rivulet-progress-old-save";
    rv::Options options = levelOptions("Level1", false, data);
    fs::create_directories(data);
    // The unnamed stream closes at the end of this statement, so the whole save is on disk before
    // the session starts. It is written after levelOptions, which would have cleared it.
    std::ofstream(data / "progress.json") << R"({"LevelCount": 3})";
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    session.step(1.0f / 60.0f);
    rv::World& world = session.world();
    EXPECT_EQ(world.store().getInt("LevelCount"), 3);
    EXPECT_EQ(LevelProgress::Best(world, 1), 0);
    EXPECT_TRUE(LevelProgress::IsOpen(world, 1));
    // The count opens nothing by itself: three levels are counted, but Level 1 has no best score,
    // so Level 2 stays closed.
    EXPECT_FALSE(LevelProgress::IsOpen(world, 2));
    // A best score written now keeps the count beside it.
    LevelProgress::Record(world, 1, 2);
    // A second store reads the file itself while the session is still running, which shows that
    // Record saves at once and not only when the game ends.
    rv::KeyValueStore after(data / "progress.json");
    EXPECT_EQ(after.getInt("LevelCount"), 3);
    EXPECT_EQ(after.getInt("Best Level1"), 2);
    // Record returns the best score that stands after the call, here the earlier 2, not the 1
    // passed in.
    EXPECT_EQ(LevelProgress::Record(world, 1, 1), 2) << "a lower score keeps the best";
    fs::remove_all(data);
}

TEST(LevelProgressTest, BestScoresSavedUnderTheLevelsOldNumbersFollowTheirLevels) {
    // Two teaching levels went in at 2 and 3: the old Levels 2 to 6 are Levels 4 to 8 now.
    const fs::path data = fs::temp_directory_path() / "rivulet-progress-renamed";
    rv::Options options = levelOptions("Level1", false, data);
    fs::create_directories(data);
    // Each old number from 2 up moves by two: the 3 under Level2 belongs to Level4 and the 2 under
    // Level6 to Level8. Level1 keeps its 4.
    std::ofstream(data / "progress.json")
        << R"({"LevelCount": 6, "Best Level1": 4, "Best Level2": 3, "Best Level6": 2})";
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    session.step(1.0f / 60.0f);
    rv::World& world = session.world();
    EXPECT_EQ(LevelProgress::Best(world, buildIndexOf("Level1")), 4);
    EXPECT_EQ(LevelProgress::Best(world, buildIndexOf("Level4")), 3);
    EXPECT_EQ(LevelProgress::Best(world, buildIndexOf("Level8")), 2);
    // Today's Level6 is the old Level 4, which has no score in this save. A 2 here would mean the
    // old Level6 entry had been left under its old name.
    EXPECT_EQ(LevelProgress::Best(world, buildIndexOf("Level6")), 0);
    // Read from disk again: the move has been written back, with the old key gone, and not just
    // worked out in memory.
    rv::KeyValueStore after(data / "progress.json");
    EXPECT_FALSE(after.hasKey("Best Level2"));
    EXPECT_EQ(after.getInt("LevelCount"), 6);
    // Moved once: a score kept under a new name stays where it is.
    world.store().setInt("Best Level2", 1);
    // Were the move to run again, the 1 just stored would be taken for an old Level 2 score, leave
    // its key and be carried to Level4.
    EXPECT_EQ(LevelProgress::Best(world, buildIndexOf("Level4")), 3);
    EXPECT_EQ(world.store().getInt("Best Level2"), 1);
    fs::remove_all(data);
}

TEST(LevelProgressTest, ACorruptedSaveIsSetAsideWithItsBestScoresAndTheGameStarts) {
    const fs::path data = fs::temp_directory_path() / "rivulet-progress-corrupt";
    rv::Options options = levelOptions("Level1", false, data);
    fs::create_directories(data);
    // A save cut short in the middle of a write that some other program botched.
    const std::string broken = R"({"LevelCount": 2, "Best Level1": 4, "Best Level2": 3, "Be)";
    // The text stops inside a key, so it is not valid JSON. It is kept in a string because the
    // set-aside file is compared with it below.
    std::ofstream(data / "progress.json") << broken;
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    session.step(1.0f / 60.0f);
    EXPECT_EQ(LevelProgress::Best(session.world(), 1), 0) << "a fresh start";
    // Nothing already saved is lost: the bytes are kept aside, byte for byte.
    std::string kept;
    // The end of the set-aside name is not fixed here, so the file is found by its prefix: rfind
    // with position 0 matches only at the start. If there is none, `kept` stays empty and the
    // comparison fails.
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("progress.json.corrupt-", 0) == 0) {
            std::ifstream in(entry.path());
            // Stream buffer iterators take every character, spaces included, where reading with >>
            // would skip them.
            kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    EXPECT_EQ(kept, broken);
    // And a best score saved now starts a good save beside the set-aside copy.
    LevelProgress::Record(session.world(), 1, 3);
    EXPECT_EQ(rv::KeyValueStore(data / "progress.json").getInt("Best Level1"), 3);
    fs::remove_all(data);
}

TEST(LevelUiTest, EachLevelShowsItsNumberAndTheFrameRateShowsWhenAskedFor) {
    const std::vector<std::string> levels = shippedLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        // Filled inside the callback and compared after play returns. If no level number with a
        // label turns up on frame 50, it stays empty and the comparison fails.
        std::string number;
        play(levels[i], false, 1.0f, false, [&](rv::World& world, long f) {
            if (f != 50) return;
            if (LevelNumber* n = world.findFirst<LevelNumber>())
                if (auto* label = n->getComponent<rv::Label>()) number = label->text;
        });
        EXPECT_EQ(number, "Level " + std::to_string(buildIndexOf(levels[i]))) << levels[i];
    }
    // Both settings are tried, so a label that ignored the setting would fail one of the two
    // rounds.
    for (bool show : {false, true}) {
        const fs::path data = fs::temp_directory_path() / "rivulet-fps-test";
        rv::Options options = levelOptions("Level1", false, data);
        options.overrides.push_back({"Settings/GameSettings", "showFps", show ? "true" : "false"});
        rv::Session session;
        std::string error;
        ASSERT_TRUE(session.start(options, error)) << error;
        for (int f = 0; f < 90; ++f)
            session.step(1.0f / 60.0f);
        FPSCounter* fps = session.world().findFirst<FPSCounter>();
        // The counter must exist in both rounds: the setting decides whether its label is active
        // and enabled, not whether the object is there.
        ASSERT_NE(fps, nullptr);
        auto* label = fps->getComponent<rv::Label>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->isActiveAndEnabled(), show);
        if (show) {
            // Only the start of the text is checked, since the measured rate after it can vary.
            EXPECT_EQ(label->text.rfind("FPS: ", 0), 0u) << label->text;
        }
        fs::remove_all(data);
    }
}

// A session on `level` with a save holding `save` (JSON), kept in `data`.
void startWithSave(rv::Session& session, const std::string& level, const fs::path& data,
                   const std::string& save) {
    // This call has to come first because it clears the folder; the save is then written into it
    // before the session starts.
    rv::Options options = levelOptions(level, false, data);
    fs::create_directories(data);
    std::ofstream(data / "progress.json") << save;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    // One simulated second, so callers get a level that is already running with its user interface
    // in place.
    for (int f = 0; f < 60; ++f)
        session.step(1.0f / 60.0f);
}

// Presses and lets go at the middle of an object of the user interface.
void tapOn(rv::Session& session, rv::Transform& t) {
    rv::Input& input = session.world().input();
    const rv::ScreenRect r = rv::screenRectOf(t, input.screenSize());
    // The middle of the rectangle: corners (100, 40) and (180, 80) give (140, 60).
    const rv::Vec2 at = (r.min + r.max) * 0.5f;
    input.pointerPress(at);
    // A step between press and release puts them in separate frames; the step after the release
    // lets the game act on it before the caller looks.
    session.step(1.0f / 60.0f);
    input.pointerRelease(at);
    session.step(1.0f / 60.0f);
}

TEST(LevelMapTest, OpenLevelsLoadFromTheMapAndLockedOnesDoNot) {
    const fs::path data = fs::temp_directory_path() / "rivulet-map-test";
    rv::Session session;
    startWithSave(session, "Level1", data, R"({"LevelCount": 1, "Best Level1": 3})");
    rv::World& world = session.world();
    rv::SceneObject* mapButton = world.find("Map Button");
    ASSERT_NE(mapButton, nullptr);
    tapOn(session, mapButton->transform());
    LevelMap* map = world.findFirst<LevelMap>(true);
    ASSERT_TRUE(map && map->IsOpen());
    const std::vector<std::string> levels = shippedLevels();
    for (size_t k = 0; k < levels.size(); ++k) {
        const int index = buildIndexOf(levels[k]);
        LevelMapButton* b = map->ButtonOf(index);
        ASSERT_NE(b, nullptr) << levels[k];
        // Level 1 is open without any score and Level 2 through Level 1's 3. Level 3 would need a
        // score on Level 2, so it and those after it are locked.
        EXPECT_EQ(b->getComponent<rv::Button>()->interactable, index <= 2) << levels[k];
        // In build order, left to right, then down.
        if (k > 0) {
            const rv::Vec2 here = b->transform().rect()->anchoredPosition;
            const rv::Vec2 before = map->ButtonOf(index - 1)->transform().rect()->anchoredPosition;
            // Anchored y grows upwards. Within a row x must grow; at the start of a new row x
            // falls back, and the smaller y satisfies the check instead.
            EXPECT_TRUE(here.x > before.x || here.y < before.y) << levels[k];
        }
    }
    rv::Transform* stars = map->ButtonOf(1)->transform().find("Stars");
    ASSERT_NE(stars, nullptr);
    for (int s = 0; s < stars->childCount(); ++s)
        EXPECT_EQ(stars->child(s)->object().getComponent<rv::Image>()->color,
                  s < 3 ? map->starOn : map->starOff);
    // A locked level stays locked; an open one loads.
    tapOn(session, map->ButtonOf(3)->transform());
    // The locked level gets the same half second as the open one below, so an unchanged index
    // means the tap was refused and not that loading was slow.
    for (int f = 0; f < 30; ++f)
        session.step(1.0f / 60.0f);
    EXPECT_EQ(world.scenes().activeBuildIndex(), 1);
    tapOn(session, map->ButtonOf(2)->transform());
    for (int f = 0; f < 30; ++f)
        session.step(1.0f / 60.0f);
    EXPECT_EQ(world.scenes().activeBuildIndex(), 2);
    // A user interface scene left over from the level before would make this 3.
    EXPECT_EQ(world.scenes().loadedCount(), 2) << "the level and one UI beside it";
    fs::remove_all(data);
}

TEST(LevelMapTest, AfterTheLastLevelNextOpensTheMapSayingEveryLevelIsFinished) {
    const std::vector<std::string> levels = shippedLevels();
    const fs::path data = fs::temp_directory_path() / "rivulet-map-last-test";
    rv::Session session;
    // Starting on the last entry of the shipped list keeps the test right when levels are added.
    startWithSave(session, levels.back(), data, R"({"LevelCount": 5})");
    rv::World& world = session.world();
    world.input().keyPress(rv::Key::Right);  // Next, as the complete screen's button does it
    session.step(1.0f / 60.0f);
    world.input().keyRelease(rv::Key::Right);
    for (int f = 0; f < 30; ++f)
        session.step(1.0f / 60.0f);
    LevelMap* map = world.findFirst<LevelMap>(true);
    ASSERT_TRUE(map && map->IsOpen());
    ASSERT_TRUE(map->note);
    // Compared with the map's own text, so the wording can change without touching this test.
    EXPECT_EQ(map->note->text, map->finishedText);
    EXPECT_EQ(world.scenes().activeBuildIndex(), buildIndexOf(levels.back()))
        << "level 1 does not start again by itself";
    // Going on with Next counts the level even though nothing was played here: the saved 5 becomes
    // 6.
    EXPECT_EQ(world.store().getInt("LevelCount"), 6) << "the last level counts as completed";
    fs::remove_all(data);
}

TEST(LevelMapTest, APressOnAButtonGrabsNoGroundBeneathIt) {
    const fs::path data = fs::temp_directory_path() / "rivulet-map-press-test";
    rv::Session session;
    startWithSave(session, "Level1", data, R"({"LevelCount": 0})");
    rv::World& world = session.world();
    // With the second already run in startWithSave this makes two, by which time the opening goal
    // view has given way to the play view and the camera has settled.
    for (int f = 0; f < 60; ++f)
        session.step(1.0f / 60.0f);
    rv::SceneObject* mapButton = world.find("Map Button");
    TouchControl* touch = world.findFirst<TouchControl>();
    ASSERT_TRUE(mapButton && touch);
    rv::Input& input = world.input();
    const rv::ScreenRect r = rv::screenRectOf(mapButton->transform(), input.screenSize());
    // The corner of the button nearest the level, where a ground point lies within reach.
    const rv::Vec2 at(r.max.x - 4, r.min.y + 4);
    // Four units in from the button's right and lower edges, so the press still lands on the
    // button while being as near the ground as it can be.
    input.pointerPress(at);
    session.step(1.0f / 60.0f);
    // Checked while the pointer is still down, because letting go clears the selection and would
    // hide a grab. -1 means no point is selected.
    EXPECT_EQ(touch->NearestPointIndex(), -1) << "the press on the button grabbed the ground";
    input.pointerRelease(at);
    session.step(1.0f / 60.0f);
    fs::remove_all(data);
}

TEST(DragHintTest, LevelOneShowsItsFirstDragUntilThePlayersFirstPress) {
    const fs::path data = fs::temp_directory_path() / "rivulet-hint-test";
    rv::Options options = levelOptions("Level1", false, data);
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(options, error)) << error;
    rv::World& world = session.world();
    // Where the hand stands on screen, and how visible its picture is.
    auto handAt = [&](rv::Vec2& at, float& alpha) {
        // The results leave through the references because ASSERT_TRUE only works where nothing is
        // returned.
        Hand_UI* hand = world.findFirst<Hand_UI>();
        ASSERT_TRUE(hand && hand->hand);
        const rv::ScreenRect r = rv::screenRectOf(hand->transform(), world.input().screenSize());
        at = (r.min + r.max) * 0.5f;
        const rv::Image* image = hand->hand->object().getComponent<rv::Image>();
        // A missing or inactive picture counts as fully transparent, whatever its colour says.
        alpha = image && hand->hand->object().activeInHierarchy() ? image->color.a : 0.0f;
    };
    // Set beyond any screen position, so the first sample replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 1; f <= 300; ++f) {
        session.step(1.0f / 60.0f);
        // The first two seconds are left out, as the view is still changing then. Frames 120 to
        // 300 must hold at least one whole trip of the hand for both ends to be seen.
        if (f < 120) continue;
        rv::Vec2 at;
        float alpha = 0;
        handAt(at, alpha);
        EXPECT_GT(alpha, 0.5f) << "frame " << f << ": the hint's hand is not shown";
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    DragHint* hint = world.findFirst<DragHint>();
    rv::Camera* camera = rv::Camera::main(world);
    ASSERT_TRUE(hint && camera);
    EXPECT_TRUE(hint->Running());
    // It carries the dip up to where it should go: the whole way on screen.
    const rv::Vec2 size = world.input().screenSize();
    // The hint's ends are level positions, projected at z -1, the plane the pointer works in,
    // through the camera as it now stands. This matches the samples because the view was still
    // while they were taken.
    const float fromY = camera->worldToScreenPoint({hint->from.x, hint->from.y, -1}, size).y;
    const float toY = camera->worldToScreenPoint({hint->to.x, hint->to.y, -1}, size).y;
    // Min and max leave open which end is higher on screen. The hand is seen only once a frame, so
    // it may miss an end by up to 3 pixels.
    EXPECT_NEAR(lowest, std::min(fromY, toY), 3.0f);
    EXPECT_NEAR(highest, std::max(fromY, toY), 3.0f);
    // The first press ends it; once let go, the hand fades as after any press.
    world.input().pointerPress({100, 100});
    session.step(1.0f / 60.0f);
    world.input().pointerRelease({100, 100});
    // One second for the hand to fade after the release.
    for (int f = 0; f < 60; ++f)
        session.step(1.0f / 60.0f);
    EXPECT_FALSE(hint->Running());
    rv::Vec2 at;
    // Starts at 1 so that a hand that cannot be found fails the check below; in the loop above it
    // starts at 0 for the same reason.
    float alpha = 1;
    handAt(at, alpha);
    EXPECT_LT(alpha, 0.05f);
    fs::remove_all(data);
}

}  // namespace
