// Actions written as text read back the same, and a run's events are the numbers a replay of
// the written file parses.
#include <gtest/gtest.h>

#include "platform/app/input_script.h"
#include "solver/actions.h"

namespace {

// Checks the text forms that carry a solution around: actions go through describe and
// parseActions, logged events through the log's text and InputScript::parse, and both must come
// back equal. The last test draws 200 action sets and holds them to the limits of a made-up level.
// No level is played here.
TEST(Actions, DescribedActionsReadBackTheSame) {
    solver::ActionSet set(2);
    set[0].kind = solver::Action::Kind::Tap;
    set[0].target = 1;
    set[0].frame = 40;
    // The kind stays at its default, which the check on back[1] expects to be Drag.
    set[1].target = 3;
    set[1].frame = 120;
    set[1].offset = {-1.25f, 4.5f};
    set[1].moveFrames = 45;
    set[1].holdFrames = 12;
    solver::ActionSet back;
    ASSERT_TRUE(solver::parseActions(solver::describe(set), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].kind, solver::Action::Kind::Tap);
    EXPECT_EQ(back[0].target, 1);
    EXPECT_EQ(back[0].frame, 40);
    EXPECT_EQ(back[1].kind, solver::Action::Kind::Drag);
    EXPECT_EQ(back[1].offset, set[1].offset);
    EXPECT_EQ(back[1].moveFrames, 45);
    EXPECT_EQ(back[1].holdFrames, 12);
    // Frame 0 is refused though the rest of that drag is well formed: an action starts at frame 1
    // or later.
    for (const char* bad : {"drag 1 @x", "jump 3 @10", "drag 1 @0 +1,+1 3/3", "tap -1 @5"})
        EXPECT_FALSE(solver::parseActions(bad, back)) << bad;
}

TEST(Actions, LoggedEventsAreWhatTheWrittenFileReplays) {
    solver::EventLog log;
    log.down(10, {123.456f, 0.05f});
    log.move(11, {1279.96f, 719.95f});
    log.up(12, {0.149999f, 333.333f});
    std::string error;
    const auto script = rv::InputScript::parse(log.text("a header\nscore 2"), error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), log.events().size());
    for (size_t i = 0; i < log.events().size(); ++i) {
        EXPECT_EQ(script->events()[i].frame, log.events()[i].frame);
        EXPECT_EQ(script->events()[i].kind, log.events()[i].kind);
        // Compared with the log's own event, not with the number passed in: the log must hold
        // exactly what its text parses to, whatever rounding 123.456 went through.
        EXPECT_EQ(script->events()[i].position, log.events()[i].position) << i;
    }
    EXPECT_NE(log.text("a header\nscore 2").find("# score 2\n"), std::string::npos);
}

TEST(Actions, SampledSetsKeepToTheLevelAndNeverOverlap) {
    solver::LevelShape shape;
    shape.movablePoints = {1, 2, 4};
    // Six points, of which 0, 3 and 5 are not movable, so dragging one of those fails the test.
    shape.originalPoints.resize(6);
    shape.reach = 7.0f;
    shape.props = {{0, 0}};
    solver::ActionSampler sampler(shape, 3);
    for (int i = 0; i < 200; ++i) {
        const solver::ActionSet set = i % 2 ? sampler.random(2) : sampler.mutate(sampler.random(3));
        for (size_t k = 0; k < set.size(); ++k) {
            const solver::Action& a = set[k];
            if (a.kind == solver::Action::Kind::Drag) {
                EXPECT_NE(
                    std::find(shape.movablePoints.begin(), shape.movablePoints.end(), a.target),
                    shape.movablePoints.end());
                EXPECT_LE(glm::length(a.offset), shape.reach + 1e-4f);
            } else {
                EXPECT_EQ(a.target, 0);
            }
            EXPECT_GE(a.frame, 1);
            if (k > 0) {
                EXPECT_GT(a.frame, set[k - 1].lastFrame());
            }
        }
    }
}

}  // namespace
