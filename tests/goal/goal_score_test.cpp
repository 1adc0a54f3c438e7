// The goal's count and its end of level: triggers counted once and only upward, the countdown
// that water holds off, the meter and bucket moving by the score, confetti for a full score,
// the ground sliding away, and a float lifted into real trigger volumes.
#include <gtest/gtest.h>

#include "../ground/ground_fixture.h"
#include "goal/glass_faces.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "goal/goal_trigger.h"
#include "levelflow/ui_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_effect.h"

namespace {

// Builds a small goal by hand and checks how its parts lead from a counted step to the end of the
// level. Steps reach GlassFaces, which raises GoalScore's score; GoalEndTrigger runs the
// countdown, and when it ends the score starts measuring: meter, arrow and bucket move, confetti
// may play, and the level-complete screen opens. Most tests call these parts directly on the rig,
// one swaps in a ground fixture to watch the splines slide, and the last lifts a body through real
// trigger boxes. Time passes only through run(), in 0.02 s frames.
struct GoalRig {
    rv::World world;
    std::shared_ptr<SettingsSO> settings = std::make_shared<SettingsSO>();
    // Members are initialised in the order they are declared, and these references are made by
    // calls on earlier members. The world must stay above root, and each parent above its
    // children.
    rv::SceneObject& root = world.createObject("Goal Root");
    GoalScore& score = root.addComponent<GoalScore>();
    rv::SceneObject& meter = child(root, "Meter", {3, 0, 0});
    rv::SceneObject& arrow = child(meter, "Arrow", {0, 1, 0});
    rv::SceneObject& bucket = child(root, "Bucket", {-2, 4, 0});
    rv::SceneObject& triggers = child(root, "Triggers", {0, 0, 0});
    rv::SceneObject& glassObject = child(root, "Glass", {0, 0, 0});
    GlassFaces& glass = glassObject.addComponent<GlassFaces>();
    rv::SceneObject& goalCollider = child(root, "Goal", {0, 0, 0});
    GoalEndTrigger& end = goalCollider.addComponent<GoalEndTrigger>();
    rv::ParticleEffect* confetti[2] = {};
    rv::SceneObject* retry = nullptr;

    GoalRig() {
        rv::Log::setEcho(false);
        score.settings = settings;
        score.meter.reset(&meter.transform());
        score.bucket.reset(&bucket.transform());
        score.triggers.reset(&triggers.transform());
        for (int i = 0; i < 2; ++i) {
            confetti[i] = &child(root, "Confetti", {0, 0, 0}).addComponent<rv::ParticleEffect>();
            // Gives each effect particles to emit, so aliveCount() tells whether it was played.
            confetti[i]->count = 10;
        }
        score.confetti0.reset(confetti[0]);
        score.confetti1.reset(confetti[1]);
        glassObject.setTag("Untagged");
        goalCollider.setTag("Goal");
        // The "UI" scene's manager: its retry button shows after a while and hides when the
        // level-complete screen opens, which is how the tests see the screen open.
        rv::SceneObject& ui = world.createObject("UI");
        retry = &world.createObject("Retry");
        ui.addComponent<UIManager>().retryButton.reset(retry);
        run(0.02f);
    }
    rv::SceneObject& child(rv::SceneObject& parent, const char* name, rv::Vec3 local) {
        rv::SceneObject& o = world.createObject(name);
        o.transform().setParent(&parent.transform());
        o.transform().setLocalPosition(local);
        return o;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.step(0.02f);
    }
    // The button is also off until it first comes up, so this reads true too early. A test must
    // run past that moment, as the meter test does with 3.6 s, before trusting it.
    bool screenOpen() const { return !retry->activeSelf(); }
};

TEST(GoalScoreTest, OnlyAHigherTriggerThanAnyBeforeCounts) {
    struct Case {
        std::vector<int> order;
        int score;
        int highest;
    };
    // In 2, 0, 1, 3 the 2 counts, 0 and 1 are lower and do not, and 3 counts: score 2, highest 3.
    // Starting at 3 leaves nothing higher, so the score stays 1; a repeated 1 counts once.
    for (const Case& c : {Case{{0, 1, 2, 3}, 4, 3}, Case{{2, 0, 1, 3}, 2, 3}, Case{{1, 1, 1}, 1, 1},
                          Case{{3, 2, 1, 0}, 1, 3}}) {
        GoalRig g;
        for (int index : c.order)
            g.glass.FaceUpdate(index);
        EXPECT_EQ(g.score.score, c.score) << "order starting " << c.order.front();
        EXPECT_EQ(g.glass.previousIndex, c.highest);
    }
    GoalRig g;
    // A score above the full four is brought back to 4 by the next frame.
    g.score.score = 7;
    g.run(0.02f);
    EXPECT_EQ(g.score.score, 4);
}

TEST(GoalScoreTest, WaterHoldsTheEndOffUntilTimeBeforeEndAfterTheLastContact) {
    GoalRig g;
    g.end.timeBeforeEnd = 1.0f;
    g.run(0.1f);
    g.end.GoalTrigger();  // water before the countdown starts does not start it
    g.run(2.0f);
    EXPECT_FALSE(g.end.ended());
    g.end.StartTimer(true);
    // Three times timeBeforeEnd passes, yet each contact restarts the wait, so it never runs out.
    for (int i = 0; i < 150; ++i) {  // three seconds of water arriving
        g.end.GoalTrigger();
        g.run(0.02f);
    }
    EXPECT_FALSE(g.end.ended());
    g.end.GoalTrigger();
    // 48 frames after the last contact, just short of the 1 s wait; the next three frames carry it
    // to 1.02 s.
    g.run(0.96f);
    EXPECT_FALSE(g.end.ended());
    EXPECT_FALSE(g.score.movingGround());
    g.run(0.06f);
    EXPECT_TRUE(g.end.ended());
    EXPECT_TRUE(g.score.movingGround());
    EXPECT_FALSE(g.triggers.activeSelf()) << "measuring switches the triggers off";
}

TEST(GoalScoreTest, MeterArrowAndBucketMoveByTheScoreAndConfettiOnlyForFour) {
    // The arrow rises 2 plus 2.75 per point and the bucket drops 1.25 per point: a score of 3
    // gives 2 + 8.25 = 10.25 and 3.75. The move takes 1.1 s per point in the two scoring cases,
    // but 0.55 s, not zero, when the score is 0.
    struct Case {
        int score;
        float arrowRise;  // from its resting place
        float bucketDrop;
        float moveSeconds;
        bool confetti;
    };
    // Meter slide 1.5 s, then the arrow-and-bucket move after 0.5 s, then 3 s of confetti wait,
    // and 2.8 s more for a full score.
    for (const Case& c : {Case{0, 2.0f, 0.0f, 0.55f, false}, Case{3, 10.25f, 3.75f, 3.3f, false},
                          Case{4, 13.0f, 5.0f, 4.4f, true}}) {
        GoalRig g;
        g.score.score = c.score;
        g.run(3.6f);  // the retry button has come up
        ASSERT_FALSE(g.screenOpen());
        g.score.MoveMeter();
        g.run(1.52f);
        EXPECT_NEAR(g.meter.transform().localPosition().x, g.settings->initialMeterPositionX,
                    1e-4f);
        // Stops a few frames before the move should end. For a score of 3 that is 5.26 s after
        // MoveMeter, against 1.5 + 0.5 + 3.3 = 5.3 s; the 0.08 s that follow cross the end.
        g.run(0.5f + c.moveSeconds - 0.06f);
        EXPECT_LT(g.arrow.transform().localPosition().y, 1.0f + c.arrowRise - 1e-3f)
            << "score " << c.score << ": still moving";
        g.run(0.08f);
        EXPECT_NEAR(g.arrow.transform().localPosition().y, 1.0f + c.arrowRise, 1e-4f);
        EXPECT_NEAR(g.bucket.transform().localPosition().y, 4.0f - c.bucketDrop, 1e-4f);
        // Together with the next short run this brackets the end of the confetti wait: nothing
        // opens before it, and just after it either the screen opens or, for a full score, the
        // confetti plays.
        g.run(2.96f);
        EXPECT_FALSE(g.screenOpen()) << "score " << c.score;
        g.run(0.06f);
        EXPECT_EQ(g.confetti[0]->aliveCount() > 0, c.confetti) << "score " << c.score;
        EXPECT_EQ(g.confetti[1]->aliveCount() > 0, c.confetti);
        EXPECT_EQ(g.screenOpen(), !c.confetti) << "score " << c.score;
        if (c.confetti) {
            g.run(2.76f);
            EXPECT_FALSE(g.screenOpen());
            g.run(0.06f);
            EXPECT_TRUE(g.screenOpen());
        }
    }
}

TEST(GoalScoreTest, GroundSlidesTheFirstTwoSplinesOnlyForThreeSeconds) {
    // A single spline checks that the slide copes with having no second one; three check that it
    // stops at the second.
    for (int splines : {1, 3}) {
        groundtest::TouchFixture f;
        for (int s = 0; s < splines; ++s)
            f.addSpline(3, -4.0f * s, 1.5f, 0.0f);
        f.start();
        // This score has only its settings: no meter, bucket, triggers or confetti are set, and
        // MoveMeter must still slide the ground.
        rv::SceneObject& root = f.world.createObject("Goal Root");
        GoalScore& score = root.addComponent<GoalScore>();
        score.settings = f.settings;
        f.frame();
        std::vector<rv::Vec3> before;
        for (int s = 0; s < splines; ++s)
            before.push_back(f.pointOf(s, 1));
        score.MoveMeter();
        for (int i = 0; i < 60; ++i)
            f.frame();
        EXPECT_LT(f.pointOf(0, 1).x, before[0].x - 0.5f) << splines << " splines";
        if (splines == 3) {
            EXPECT_LT(f.pointOf(1, 1).x, before[1].x - 0.5f);
            // Compared exactly, since a spline that is left alone must not shift even slightly.
            EXPECT_EQ(f.pointOf(2, 1), before[2]) << "a third spline stays";
        }
        for (int i = 0; i < 150; ++i)
            f.frame();
        const rv::Vec3 stopped = f.pointOf(0, 1);
        for (int i = 0; i < 30; ++i)
            f.frame();
        EXPECT_EQ(f.pointOf(0, 1), stopped) << "the slide ends after three seconds";
    }
}

TEST(GoalScoreTest, AFloatLiftedIntoTheTriggersCountsAndStartsTheCountdown) {
    GoalRig g;
    GoalTrigger* steps[2];
    for (int i = 0; i < 2; ++i) {
        // The boxes are 0.2 high and centred at heights 1 and 2, so a rising float meets index 0
        // first and then 1, the order in which both count.
        rv::SceneObject& t = g.child(g.triggers, "Trigger", {0, 1.0f + 1.0f * i, 0});
        auto& box = t.addComponent<rv::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 0.2f, 1};
        steps[i] = &t.addComponent<GoalTrigger>();
        steps[i]->index = i;
        steps[i]->glassFaces.reset(&g.glass);
        steps[i]->endTrigger.reset(&g.end);
    }
    auto lift = [&](const char* tag) {
        rv::SceneObject& body = g.world.createObject("Float");
        body.setTag(tag);
        body.transform().setPosition({0, 0, 0});
        body.addComponent<rv::BoxCollider>().size = {0.5f, 0.2f, 0.5f};
        auto& rb = body.addComponent<rv::Rigidbody>();
        // Kinematic, so the body goes where movePosition sends it instead of falling.
        rb.isKinematic = true;
        // Rises from 0 to 2.5 in steps of 0.05, well under the boxes' height, so no step can jump
        // over a trigger.
        for (int i = 0; i <= 50; ++i) {
            rb.movePosition({0, 0.05f * i, 0});
            g.run(0.02f);
        }
    };
    // The same path with the wrong tag must change nothing. The body comes to rest above both
    // boxes, clear of the next lift.
    lift("Untagged");
    EXPECT_EQ(g.score.score, 0);
    EXPECT_FALSE(g.end.counting());
    lift("ScoreCheck");
    EXPECT_EQ(g.score.score, 2);
    EXPECT_TRUE(g.end.counting());
}

}  // namespace
