// Every shipped level is a puzzle: its recorded solution, replayed headless, fills the glass and
// ends the level; doing nothing does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/game_types.h"
#include "goal/fluid_setup.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "ground/spline_collider.h"
#include "ground/spline_icons.h"
#include "ground/spline_lines.h"
#include "ground/touch_control.h"
#include "levelflow/hand_ui.h"
#include "levelflow/level_complete_ui.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "props/bubble.h"

namespace {

struct Outcome {
    int score = 0;
    bool ended = false;   // the end countdown ran out and measuring began
    bool screen = false;  // the level-complete screen opened
    int particles = 0;    // water made by the level
    float markSwell = 0;  // how far the meter's marks ended from their own scale
    // What of the ground was still in view when the level-complete screen opened: its control
    // points (drawn as quads), its collider links (what water lies on), its guide line.
    int groundPointsInView = 0;
    int colliderLinksInView = 0;
    int guideLineInView = 0;
    // The end state when the screen opened: the meter's x, its arrow's and the bucket's y,
    // and whether the confetti flew.
    long screenFrame = 0;
    float meterX = 0, arrowY = 0, bucketY = 0;
    bool confetti = false;
    std::string problems;  // warnings and errors logged
};

// The levels of the build list ("Scenes/LevelN"), each with its recorded solution.
std::vector<std::string> buildList() {
    std::vector<std::string> paths;
    std::ifstream in(std::string(RIVULET_SOURCE_ASSETS) + "/build.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_object() || !list.contains("scenes")) return paths;
    for (const auto& scene : list["scenes"])
        paths.push_back(scene.is_string() ? scene.get<std::string>() : "");
    return paths;
}

std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    for (const std::string& path : buildList())
        if (path.rfind("Scenes/Level", 0) == 0) names.push_back(path.substr(7));
    return names;
}

// The score a level's recorded solution reaches, from its "# score N" line (-1 when it has none).
int expectedScore(const std::string& level) {
    std::ifstream in(std::string(RIVULET_TEST_FIXTURES) + "/levels/" + level + ".txt");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# score ", 0) == 0) return std::atoi(line.c_str() + 8);
    return -1;
}

int buildIndexOf(const std::string& level) {
    const std::vector<std::string> paths = buildList();
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == "Scenes/" + level) return static_cast<int>(i);
    return -1;
}

// Called before every frame of a play, after the recorded input of that frame is fed in.
using FrameHook = std::function<void(rv::World&, long frame)>;

bool inView(rv::World& world, rv::Vec3 p) {
    rv::Camera* camera = rv::Camera::main(world);
    if (!camera) return false;
    const rv::Vec2 size = world.input().screenSize();
    const rv::Vec3 s = camera->worldToScreenPoint(p, size);
    return s.z > 0 && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
}

void countGroundInView(rv::World& world, Outcome& out) {
    for (TouchControl* touch : world.findAll<TouchControl>())
        for (rv::Spline* spline : touch->allSplines)
            for (int i = 0; i < spline->pointCount(); ++i)
                out.groundPointsInView += inView(world, spline->getPointPosition(i));
    for (Ground::SplineCollider* chain : world.findAll<Ground::SplineCollider>())
        for (int i = 0; i < chain->ColliderCount(); ++i)
            if (rv::Rigidbody* link = chain->Collider(i))
                out.colliderLinksInView += inView(world, link->transform().position());
    for (SplineLines* lines : world.findAll<SplineLines>())
        if (rv::LineRenderer* line =
                lines->transform().object().getComponentInChildren<rv::LineRenderer>())
            for (rv::Vec3 p : line->positions)
                out.guideLineInView += inView(world, p);
}

void recordEndState(rv::World& world, Outcome& out) {
    GoalScore* goal = world.findFirst<GoalScore>();
    if (!goal || !goal->meter || !goal->bucket || goal->meter->childCount() == 0) return;
    out.meterX = goal->meter->localPosition().x;
    out.arrowY = goal->meter->child(0)->localPosition().y;
    out.bucketY = goal->bucket->localPosition().y;
    out.confetti = goal->confetti0 && goal->confetti0->aliveCount() > 0 && goal->confetti1 &&
                   goal->confetti1->aliveCount() > 0;
}

std::string solutionFile(const std::string& level) {
    return std::string(RIVULET_TEST_FIXTURES) + "/levels/" + level + ".txt";
}

// Plays `level` for `seconds` with the input of `inputFile` ("" for none).
Outcome playInput(const std::string& level, const std::string& inputFile, float seconds,
                  bool phone = false, const FrameHook& hook = {}) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    rv::Log::clear();
    rv::Options options;
    options.headless = true;
    options.assetDir = RIVULET_SOURCE_ASSETS;
    options.start = buildIndexOf(level);
    if (phone) {
        options.width = 390;
        options.height = 844;
        options.overrides.push_back({"Settings/GameSettings", "mobileBuild", "true"});
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("rivulet-level-test-" + level);
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    std::optional<rv::InputScript> script;
    if (!inputFile.empty()) {
        std::string error;
        script = rv::InputScript::load(inputFile, error);
        EXPECT_TRUE(script) << error;
    }
    rv::Session session;
    std::string error;
    Outcome out;
    if (!session.start(options, error)) {
        ADD_FAILURE() << error;
        return out;
    }
    rv::World& world = session.world();
    const long frames = static_cast<long>(seconds * 60);
    // The meter's marks, each with the scale it was made with.
    std::vector<std::pair<rv::Transform*, rv::Vec3>> marks;
    for (long f = 1; f <= frames; ++f) {
        if (script) script->apply(f, world.input());
        if (hook) hook(world, f);
        session.step(1.0f / 60.0f);
        if (f == 1)
            if (GoalScore* goal = world.findFirst<GoalScore>())
                if (rv::Transform* row = goal->transform().find("Meter/Marks"))
                    for (int i = 0; i < row->childCount(); ++i)
                        marks.emplace_back(row->child(i), row->child(i)->localScale());
        LevelCompleteUI* screen = world.findFirst<LevelCompleteUI>(true);
        if (screen && screen->shown()) {
            out.screen = true;
            out.screenFrame = f;
            countGroundInView(world, out);
            recordEndState(world, out);
            break;
        }
    }
    for (const auto& [mark, scale] : marks)
        out.markSwell = std::max(out.markSwell, glm::length(mark->localScale() - scale));
    if (GoalScore* score = world.findFirst<GoalScore>()) out.score = score->score;
    if (GoalEndTrigger* end = world.findFirst<GoalEndTrigger>()) out.ended = end->ended();
    if (rv::FluidSolver* solver = world.findFirst<rv::FluidSolver>())
        out.particles = solver->activeCount();
    for (const auto& line : rv::Log::lines())
        if (line.level != rv::LogLevel::Info) out.problems += line.text + "\n";
    std::filesystem::remove_all(data);
    return out;
}

Outcome play(const std::string& level, bool withSolution, float seconds, bool phone = false,
             const FrameHook& hook = {}) {
    return playInput(level, withSolution ? solutionFile(level) : "", seconds, phone, hook);
}

class Levels : public ::testing::TestWithParam<std::string> {};

TEST(LevelList, TheBuildListShipsLevelsAndOneOfThemCanBeFilledToTheTop) {
    const std::vector<std::string> levels = shippedLevels();
    EXPECT_GE(levels.size(), 6u);
    int best = 0;
    for (const std::string& level : levels) {
        const int expected = expectedScore(level);
        EXPECT_TRUE(expected >= 1 && expected <= 4) << level << " states no score from 1 to 4";
        best = std::max(best, expected);
    }
    EXPECT_EQ(best, 4);
}

TEST_P(Levels, TheRecordedSolutionCompletesTheLevel) {
    const Outcome out = play(GetParam(), true, 45.0f);
    EXPECT_EQ(out.score, expectedScore(GetParam()));
    EXPECT_TRUE(out.ended);
    EXPECT_TRUE(out.screen) << "the level-complete screen did not open";
    // The arrow punches each mark it passes; by the time the screen opens they are back.
    EXPECT_LT(out.markSwell, 1e-3f);
    // The end slide carries the ground out of the end view, and its collider chain and guide
    // line with it: no water is left lying on ground that is no longer drawn.
    EXPECT_EQ(out.groundPointsInView, 0);
    EXPECT_EQ(out.colliderLinksInView, 0);
    EXPECT_EQ(out.guideLineInView, 0);
    EXPECT_EQ(out.problems, "");
}

TEST_P(Levels, DoingNothingDoesNotCompleteIt) {
    const Outcome out = play(GetParam(), false, 45.0f);
    EXPECT_GT(out.particles, 0) << "the level pours no water";
    EXPECT_FALSE(out.ended) << "score " << out.score;
    EXPECT_FALSE(out.screen);
}

TEST_P(Levels, DoingNothingOnAPhoneDoesNotCompleteItEither) {
    // The phone set-up pours faster and wider: that alone must not solve a level.
    const Outcome out = play(GetParam(), false, 45.0f, true);
    EXPECT_GT(out.particles, 0) << "the level pours no water";
    EXPECT_FALSE(out.ended) << "score " << out.score;
    EXPECT_EQ(out.score, 0);
}

// Where a movable ground point is on screen (the first one that is not pinned), and the
// spline's points as they are, to see later whether anything moved them.
struct GroundProbe {
    rv::Vec2 screen{-1, -1};
    std::vector<rv::Vec3> points;
};

GroundProbe probeGround(rv::World& world) {
    GroundProbe probe;
    TouchControl* touch = world.findFirst<TouchControl>();
    rv::Camera* camera = rv::Camera::main(world);
    if (!touch || !camera) return probe;
    int global = 0;
    for (rv::Spline* spline : touch->allSplines)
        for (int i = 0; i < spline->pointCount(); ++i, ++global) {
            const rv::Vec3 p = spline->getPointPosition(i);
            probe.points.push_back(p);
            const auto& pinned = touch->immovablePointsIndexes;
            if (probe.screen.x < 0 &&
                std::find(pinned.begin(), pinned.end(), global) == pinned.end()) {
                const rv::Vec3 s = camera->worldToScreenPoint(p, world.input().screenSize());
                probe.screen = {s.x, s.y};
            }
        }
    return probe;
}

bool anyHandleGrown(rv::World& world) {
    SplineIcons* icons = world.findFirst<SplineIcons>();
    if (!icons) return false;
    for (int i = 0; i < icons->transform().childCount(); ++i)
        if (glm::length(icons->transform().child(i)->localScale() - icons->OrigSize()) > 1e-3f)
            return true;
    return false;
}

TEST_P(Levels, OnceTheGoalMeasuresTheGroundCannotBeGrabbed) {
    // A press and a drag on a ground point as the end sequence begins: nothing is selected, no
    // handle pops, and the slide alone moves the ground.
    long measuredFrom = -1;
    bool selected = false, grown = false;
    rv::Vec2 at{0, 0};
    const Outcome out = play(GetParam(), true, 45.0f, false, [&](rv::World& world, long f) {
        GoalScore* goal = world.findFirst<GoalScore>();
        TouchControl* touch = world.findFirst<TouchControl>();
        if (!goal || !touch) return;
        if (measuredFrom < 0 && goal->movingGround()) {
            measuredFrom = f;
            at = probeGround(world).screen;
            world.input().pointerPress(at);
            return;
        }
        if (measuredFrom < 0) return;
        selected |= touch->NearestPointIndex() >= 0;
        grown |= anyHandleGrown(world);
        if (f < measuredFrom + 20)
            world.input().pointerMove(at +
                                      rv::Vec2(0, -10.0f * static_cast<float>(f - measuredFrom)));
        else if (f == measuredFrom + 20)
            world.input().pointerRelease(at);
    });
    ASSERT_GE(measuredFrom, 0) << "the solution never reached the end";
    EXPECT_FALSE(selected);
    EXPECT_FALSE(grown);
    EXPECT_EQ(out.score, expectedScore(GetParam()));
    EXPECT_EQ(out.groundPointsInView, 0);
}

TEST(LevelEnd, ATapOnceTheMeterMovesSkipsToTheSameEndState) {
    // Level 1's solution fills the glass (confetti), Level 2's reaches 3 (none).
    for (const std::string level : {"Level1", "Level2"}) {
        const Outcome full = play(level, true, 45.0f);
        long measuredFrom = -1;
        const Outcome skipped = play(level, true, 45.0f, false, [&](rv::World& world, long f) {
            GoalScore* goal = world.findFirst<GoalScore>();
            if (measuredFrom < 0 && goal && goal->movingGround()) measuredFrom = f;
            if (measuredFrom > 0 && f == measuredFrom + 30) {
                world.input().pointerPress({640, 360});
                world.input().pointerRelease({640, 360});
            }
        });
        ASSERT_TRUE(full.screen && skipped.screen) << level;
        ASSERT_GT(measuredFrom, 0) << level;
        EXPECT_LE(skipped.screenFrame, measuredFrom + 32) << level << ": the screen opens at once";
        EXPECT_LT(skipped.screenFrame + 300, full.screenFrame) << level;
        EXPECT_EQ(skipped.score, full.score) << level;
        EXPECT_NEAR(skipped.meterX, full.meterX, 1e-4f) << level;
        EXPECT_NEAR(skipped.arrowY, full.arrowY, 1e-4f) << level;
        EXPECT_NEAR(skipped.bucketY, full.bucketY, 1e-4f) << level;
        EXPECT_EQ(skipped.confetti, full.score == 4) << level;
        EXPECT_EQ(skipped.groundPointsInView, 0) << level;
        EXPECT_EQ(skipped.colliderLinksInView, 0) << level;
    }
}

TEST_P(Levels, EveryEmitterPoursItsOwnPhoneWaterOnPhones) {
    // Each spout and bubble authors how it pours on phones: a lighter blueprint (fewer, larger
    // particles) at its own speed and spread.
    struct Seen {
        std::string name;
        int capacity = 0;
        float speed = 0;
        bool tuned = false, applied = false;
    };
    auto look = [](bool phone, const std::string& level) {
        std::vector<Seen> seen;
        play(level, false, 0.1f, phone, [&](rv::World& world, long f) {
            if (f != 3) return;
            for (rv::FluidEmitter* e : world.findAll<rv::FluidEmitter>(true)) {
                const EmitterPhoneTuning* t = e->getComponent<EmitterPhoneTuning>();
                seen.push_back({e->object().name(), e->capacity(), e->speed, t != nullptr,
                                t && t->blueprint == e->blueprint && t->speed == e->speed});
            }
        });
        return seen;
    };
    const std::vector<Seen> desktop = look(false, GetParam());
    const std::vector<Seen> phone = look(true, GetParam());
    ASSERT_FALSE(phone.empty());
    ASSERT_EQ(desktop.size(), phone.size());
    for (size_t i = 0; i < phone.size(); ++i) {
        EXPECT_TRUE(phone[i].tuned) << phone[i].name << " has no phone tuning";
        EXPECT_TRUE(phone[i].applied) << phone[i].name;
        EXPECT_LT(phone[i].capacity, desktop[i].capacity) << phone[i].name;
    }
}

TEST(LevelTouch, AQuickTapWithinOneFrameIsAPressThenARelease) {
    // Pressed and let go between two frames (common on touch screens): the handle goes back to
    // rest, the selection clears and the pointer hand's rings fade.
    bool selectedAfter = true, grownAfter = true;
    float ringAlpha = 1.0f;
    play("Level1", false, 3.0f, false, [&](rv::World& world, long f) {
        if (f == 90) {
            const rv::Vec2 at = probeGround(world).screen;
            world.input().pointerPress(at);
            world.input().pointerRelease(at);
        }
        if (f != 170) return;
        TouchControl* touch = world.findFirst<TouchControl>();
        selectedAfter = !touch || touch->NearestPointIndex() >= 0;
        grownAfter = anyHandleGrown(world);
        ringAlpha = 0;
        if (Hand_UI* hand = world.findFirst<Hand_UI>(true))
            if (rv::Transform* rings = hand->circle.get())
                for (int i = 0; i < rings->childCount(); ++i)
                    if (const rv::Image* ring = rings->child(i)->object().getComponent<rv::Image>())
                        if (ring->isActiveAndEnabled())
                            ringAlpha = std::max(ringAlpha, ring->color.a);
    });
    EXPECT_FALSE(selectedAfter);
    EXPECT_FALSE(grownAfter);
    EXPECT_LT(ringAlpha, 0.01f);
}

TEST(LevelTouch, APressOnABubbleIsTheBubblesAlone) {
    // Level 3's bubble hangs within reach of the basin's lip: popping it with a press and drag
    // must not also lower the lip.
    bool popped = false;
    GroundProbe before, after;
    play("Level3", false, 3.0f, false, [&](rv::World& world, long f) {
        Bubble* bubble = nullptr;
        for (Bubble* b : world.findAll<Bubble>(true))
            if (b->object().compareTag("Bubble")) bubble = b;
        rv::Camera* camera = rv::Camera::main(world);
        if (!bubble || !camera) return;
        const rv::Vec3 s =
            camera->worldToScreenPoint(bubble->transform().position(), world.input().screenSize());
        const rv::Vec2 at(s.x, s.y);
        if (f == 90) {
            before = probeGround(world);
            world.input().pointerPress(at);
        } else if (f > 90 && f < 130) {
            world.input().pointerMove(at + rv::Vec2(0, -4.0f * static_cast<float>(f - 90)));
        } else if (f == 130) {
            world.input().pointerRelease(at);
        } else if (f == 170) {
            popped = bubble->callOnce;
            after = probeGround(world);
        }
    });
    EXPECT_TRUE(popped);
    ASSERT_EQ(before.points.size(), after.points.size());
    ASSERT_FALSE(before.points.empty());
    for (size_t i = 0; i < before.points.size(); ++i)
        EXPECT_LT(glm::distance(before.points[i], after.points[i]), 1e-4f) << "point " << i;
}

TEST(LevelRecording, ASolutionRecordedWhilePlayingReplaysToTheSameEnd) {
    // The program replays Level 4's solution (a drag and a tap on the pipe's switch) and
    // records what reached the game; the recording, played again, ends the level at the same
    // frame with the same score.
    const std::string level = "Level4";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "rivulet-level-recording";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string recording = (dir / "recorded.txt").string();
    const std::string command = std::string("'") + RIVULET_BINARY + "' --headless --start " +
                                std::to_string(buildIndexOf(level)) + " --frames 2400 --input '" +
                                solutionFile(level) + "' --record '" + recording +
                                "' --data-dir '" + (dir / "data").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::string error;
    const auto original = rv::InputScript::load(solutionFile(level), error);
    const auto recorded = rv::InputScript::load(recording, error);
    ASSERT_TRUE(original && recorded) << error;
    ASSERT_EQ(recorded->events().size(), original->events().size());
    for (size_t i = 0; i < original->events().size(); ++i) {
        const rv::InputEvent &a = original->events()[i], &b = recorded->events()[i];
        EXPECT_TRUE(a.frame == b.frame && a.kind == b.kind && a.position == b.position &&
                    a.key == b.key)
            << "event " << i << ": " << rv::InputScript::formatEvent(b);
    }
    std::ifstream in(recording);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(second.find("--start " + std::to_string(buildIndexOf(level))), std::string::npos)
        << second;
    EXPECT_NE(second.find("--frames 2400"), std::string::npos) << second;

    const Outcome expected = play(level, true, 45.0f);
    const Outcome replayed = playInput(level, recording, 45.0f);
    ASSERT_TRUE(expected.screen && replayed.screen);
    EXPECT_EQ(replayed.score, expectedScore(level));
    EXPECT_EQ(replayed.score, expected.score);
    EXPECT_EQ(replayed.screenFrame, expected.screenFrame);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Levels, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
