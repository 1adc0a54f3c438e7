// Every shipped level is a puzzle: its recorded solution, replayed headless, fills the glass and
// ends the level; doing nothing does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "camera/camera_switch.h"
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
#include "levelflow/ui_manager.h"
#include "levels/level_harness.h"
#include "platform/app/input_script.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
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
#include "support/fresh_folder.h"

namespace {

using namespace level_test;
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
    // Each trigger counted punches the glass, and the frames show it; it ends at its own scale.
    EXPECT_GE(out.glassFurthest, 0.5f * out.glassPush);
    EXPECT_LT(out.glassSwell, 1e-3f);
    // The end slide carries the ground out of the end view, and its collider chain and guide
    // line with it: no water is left lying on ground that is no longer drawn.
    EXPECT_EQ(out.groundPointsInView, 0);
    EXPECT_EQ(out.colliderLinksInView, 0);
    EXPECT_EQ(out.guideLineInView, 0);
    EXPECT_EQ(out.problems, "");
}

TEST_P(Levels, ThePhoneSolutionCompletesTheLevelOnAnUprightPhone) {
    const Outcome out = play(GetParam(), true, 75.0f, true);
    EXPECT_GE(expectedScore(GetParam(), true), 3)
        << "a phone solution fills the glass to 3 at least";
    EXPECT_EQ(out.score, expectedScore(GetParam(), true));
    EXPECT_TRUE(out.screen) << "the level-complete screen did not open";
    EXPECT_EQ(out.problems, "");
}

// The first frame the user interface says the water is gone, or -1.
long lostPourFrame(const std::string& level, bool withSolution) {
    long first = -1;
    play(level, withSolution, 45.0f, false, [&](rv::World&, long f) {
        if (first < 0 && UIManager::Instance() && UIManager::Instance()->ShowingLostPour())
            first = f;
    });
    return first;
}

TEST_P(Levels, TheSolutionIsNeverToldItsWaterHasStopped) {
    EXPECT_EQ(lostPourFrame(GetParam(), true), -1);
}

TEST(LevelLostPour, LeftAloneTheWaterStopsShortAndRetryIsOffered) {
    // Levels 1 and 4 pour all their water into a dip and a hollow and it stays there. (Level 5
    // still has its bubble to pop, Levels 6 and 7 pour on into their drains, and Level 8's water
    // moves in its reservoir: none of them has run out.)
    for (const char* level : {"Level1", "Level4"}) {
        const long lost = lostPourFrame(level, false);
        EXPECT_GT(lost, 0) << level << ": left alone, it never offers a retry";
        // Not while the water is still on its way: the pour, the goal's wait, the rest.
        EXPECT_GT(lost, 6 * 60) << level;
    }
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
    // Level 1's solution fills the glass (confetti), Level 4's reaches 3 (none).
    for (const std::string level : {"Level1", "Level4"}) {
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

TEST(LevelRecording, ASolutionRecordedWhilePlayingReplaysToTheSameEnd) {
    // The program replays Level 6's solution (a drag and a tap on the pipe's switch) and
    // records what reached the game; the recording, played again, ends the level at the same
    // frame with the same score.
    const std::string level = "Level6";
    const std::filesystem::path dir = rv::test::freshFolder("rivulet-level-recording");
    const std::string recording = (dir / "recorded.txt").string();
    const std::string command = std::string("'") + RIVULET_BINARY + "' --headless --start " +
                                std::to_string(buildIndexOf(level)) + " --frames 2400 --input '" +
                                solutionPath(level) + "' --record '" + recording +
                                "' --data-dir '" + (dir / "data").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::string error;
    const auto original = rv::InputScript::load(solutionPath(level), error);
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

TEST(LevelTouch, AFingerHeldStillWhileTheViewChangesLeavesTheGroundWhereItIs) {
    // Pressed in the middle of Level 7 during the goal view and held still while the view hands
    // over to the play view: the point under the finger stays put (the view's own motion used
    // to drag it, and the level ended full).
    GroundProbe before, after;
    play("Level7", false, 4.0f, false, [&](rv::World& world, long f) {
        if (f == 30) {
            before = probeGround(world);
            world.input().pointerPress(world.input().screenSize() * 0.5f);
        } else if (f == 200) {
            after = probeGround(world);
            world.input().pointerRelease(world.input().screenSize() * 0.5f);
        }
    });
    ASSERT_EQ(before.points.size(), after.points.size());
    ASSERT_FALSE(before.points.empty());
    for (size_t i = 0; i < before.points.size(); ++i)
        EXPECT_LT(glm::distance(before.points[i], after.points[i]), 0.05f) << "point " << i;
}

TEST(LevelTouch, APressOnABubbleIsTheBubblesAlone) {
    // Level 5's bubble hangs within reach of the basin's lip: popping it with a press and drag
    // must not also lower the lip.
    bool popped = false;
    GroundProbe before, after;
    play("Level5", false, 3.0f, false, [&](rv::World& world, long f) {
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

TEST(LevelOne, APressAndHoldOnTheGlassLeavesTheGroundWhereItIs) {
    // The ground ends at the glass's rim, within a press's reach of the glass: holding the
    // pointer on the glass must not grab that end and pull it away from the glass.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "rivulet-glass-press-test";
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(levelOptions("Level1", false, data), error)) << error;
    rv::World& world = session.world();
    for (int f = 0; f < 150; ++f)  // the play view is live and settled
        session.step(1.0f / 60.0f);
    TouchControl* touch = world.findFirst<TouchControl>();
    rv::Camera* main = rv::Camera::main(world);
    ASSERT_TRUE(touch && touch->goal && main);
    const std::vector<rv::SplineControlPoint> before = *touch->allSplinePoints;
    ASSERT_FALSE(before.empty());
    // Inside the glass, on the pointer plane, and near the ground's end.
    const rv::Vec3 goal = touch->goal->position();
    const rv::Vec3 aim(goal.x, goal.y + 1.5f, -1.0f);
    ASSERT_LT(glm::distance(rv::Vec2(aim), rv::Vec2(before.front().position)),
              touch->distanceBeforeControl);
    const rv::Vec2 screen = world.input().screenSize();
    const rv::Vec2 at(main->worldToScreenPoint(aim, screen));
    world.input().pointerPress(at);
    bool grabbed = false;
    for (int f = 0; f < 90; ++f) {
        session.step(1.0f / 60.0f);
        grabbed = grabbed || touch->NearestPointIndex() >= 0;
        world.input().pointerMove(at);
    }
    EXPECT_FALSE(grabbed) << "the press grabbed a ground point";
    world.input().pointerRelease(at);
    for (int f = 0; f < 30; ++f)
        session.step(1.0f / 60.0f);
    const std::vector<rv::SplineControlPoint>& after = *touch->allSplinePoints;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_LT(glm::distance(after[i].position, before[i].position), 1e-4f)
            << "ground point " << i << " moved to x " << after[i].position.x;
    std::filesystem::remove_all(data);
}

// The pose the main camera shows, and the pose of the view that should be live.
struct Pose {
    rv::Vec3 position{0, 0, 0};
    rv::Quat rotation{1, 0, 0, 0};
    float fieldOfView = 0;
};

Pose poseOf(const rv::Camera& main) {
    return {main.transform().position(), main.transform().rotation(), main.fieldOfView};
}

Pose poseOf(const rv::VirtualCamera& view) {
    return {view.transform().position(), view.transform().rotation(), view.fieldOfView};
}

// "" when the two poses match, else what differs.
std::string poseDifference(const Pose& seen, const Pose& wanted) {
    std::string out;
    const float moved = glm::distance(seen.position, wanted.position);
    if (moved > 1e-3f) out += "position off by " + std::to_string(moved) + "; ";
    if (std::abs(glm::dot(seen.rotation, wanted.rotation)) < 1.0f - 1e-5f) out += "turned; ";
    if (std::abs(seen.fieldOfView - wanted.fieldOfView) > 1e-3f)
        out += "field of view " + std::to_string(seen.fieldOfView) + " instead of " +
               std::to_string(wanted.fieldOfView) + "; ";
    return out;
}

class LevelCameras : public ::testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(LevelCameras, TheGoalViewOfTheRightSetIsShownForTheFirstSecondThenThePlayView) {
    // The rig holds the desktop views (play, goal, end) as children 0 to 2 and the phone views
    // as 3 to 5; the other set's views must never drive the main camera.
    const auto& [level, phone] = GetParam();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("rivulet-camera-test-" + level);
    rv::Session session;
    std::string error;
    ASSERT_TRUE(session.start(levelOptions(level, phone, data), error)) << error;
    rv::World& world = session.world();
    const int first = phone ? 3 : 0;
    auto view = [&](int child) -> rv::VirtualCamera* {
        CameraSwitch* rig = world.findFirst<CameraSwitch>();
        rv::Transform* t = rig ? rig->transform().child(first + child) : nullptr;
        return t ? t->object().getComponentInChildren<rv::VirtualCamera>(true) : nullptr;
    };
    for (long f = 1; f <= 150; ++f) {
        session.step(1.0f / 60.0f);
        rv::Camera* main = rv::Camera::main(world);
        ASSERT_NE(main, nullptr);
        // The goal view is live for one second (the switch falls due near frame 60), the play
        // view from then on, once the director's blend has settled.
        const int live = f <= 58 ? 1 : f >= 100 ? 0 : -1;
        if (live < 0) continue;
        rv::VirtualCamera* wanted = view(live);
        ASSERT_NE(wanted, nullptr) << "no " << (live ? "goal" : "play") << " view";
        const std::string off = poseDifference(poseOf(*main), poseOf(*wanted));
        ASSERT_EQ(off, "") << "frame " << f << ": the main camera is not at the "
                           << (live ? "goal" : "play") << " view "
                           << wanted->transform().object().name();
    }
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelCameras,
                         ::testing::Combine(::testing::ValuesIn(shippedLevels()),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "_Phone" : "_Desktop");
                         });

INSTANTIATE_TEST_SUITE_P(Shipped, Levels, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
