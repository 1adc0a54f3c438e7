// The pointer hand's animation of a press and a release, timed on the frame clock.
#include <gtest/gtest.h>

#include "levelflow/hand_ui.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"

namespace {

// The hand's picture is checked by these names alone. Idle is what the image starts with, and the
// fixture hands the other two to the component as its `tap` and `release` pictures.
constexpr const char* kTap = "Textures/UI/HandTap";
constexpr const char* kRelease = "Textures/UI/HandRelease";
constexpr const char* kIdle = "Textures/UI/HandIdle";

rv::Image& imageObject(rv::World& w, const char* name, rv::Transform& parent, float alpha) {
    rv::SceneObject& o = w.createUIObject(name);
    o.transform().setParent(&parent, false);
    rv::Image& image = o.addComponent<rv::Image>();
    image.color.a = alpha;
    return image;
}

// Builds a small screen holding the hand and its two rings, then drives it with scripted pointer
// events and fixed steps of a sixtieth of a second. `press` and `release` run one frame and return
// the time before it; `runUntil` counts from that time, so the event's own frame is part of the
// interval a test names.
struct HandFixture {
    rv::World world;
    Hand_UI* ui = nullptr;
    rv::Image* hand = nullptr;
    rv::Image* inner = nullptr;
    rv::Image* outer = nullptr;
    // Parent of both rings: it is switched on and scaled as one object, while opacity is checked
    // on each ring's own image.
    rv::SceneObject* circle = nullptr;
    // Neither 1 nor the 1.5 that a release grows to, so a return to the authored scale can be told
    // from a reset to 1.
    const rv::Vec3 authoredScale{0.8f, 0.8f, 0.8f};

    HandFixture() {
        rv::Log::setEcho(false);
        world.input().setScreenSize({1280, 720});
        // The batch stays open until the references and pictures below are set, so the component
        // does not come to life with them empty.
        world.beginBatch();
        rv::SceneObject& canvas = world.createUIObject("Canvas");
        canvas.addComponent<rv::Canvas>();
        rv::SceneObject& root = world.createUIObject("Hand");
        root.transform().setParent(&canvas.transform(), false);
        root.transform().rect()->anchorMin = root.transform().rect()->anchorMax = {0, 0};
        ui = &root.addComponent<Hand_UI>();
        circle = &world.createUIObject("Circle");
        circle->transform().setParent(&root.transform(), false);
        circle->transform().setLocalScale(authoredScale);
        inner = &imageObject(world, "Inner", circle->transform(), 0.6f);
        outer = &imageObject(world, "Outer", circle->transform(), 0.0f);
        circle->setActive(false);
        hand = &imageObject(world, "Hand Image", root.transform(), 0.0f);
        hand->sprite = kIdle;
        hand->object().setActive(false);
        ui->hand.reset(&hand->transform());
        ui->circle.reset(&circle->transform());
        ui->tap = kTap;
        ui->release = kRelease;
        world.endBatch();
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(1.0f / 60.0f);
            // Kept once true, because a later release replaces the tap picture and the sprite
            // alone no longer tells that it was shown.
            sawTap = sawTap || hand->sprite == kTap;
        }
    }
    /// Runs until `seconds` after `from` on the game clock.
    void runUntil(double from, double seconds) {
        // Stops on the first frame at or past the moment. The small slack keeps rounding in the
        // summed steps from costing a frame: 0.25 s is 15 frames, not 16.
        while (world.time().time < from + seconds - 1e-6)
            frames(1);
    }
    /// Applies a press (or release) and runs its frame; returns the time of that frame's start.
    double press(rv::Vec2 at = {640, 360}) {
        // Read before the step, so the returned time lies one frame behind the clock when the call
        // ends.
        const double t = world.time().time;
        world.input().pointerPress(at);
        frames(1);
        return t;
    }
    double release(rv::Vec2 at = {640, 360}) {
        const double t = world.time().time;
        world.input().pointerRelease(at);
        frames(1);
        return t;
    }
    float scale() const { return circle->transform().localScale().x; }

    bool sawTap = false;
};

TEST(HandUITest, AHeldPressFadesInSwitchesPictureThenShowsTheRings) {
    HandFixture f;
    const double t0 = f.press();
    EXPECT_TRUE(f.hand->object().activeSelf());
    f.runUntil(t0, 0.067);
    EXPECT_NEAR(f.hand->color.a, 1.0f, 1e-4f);
    EXPECT_EQ(f.hand->sprite, kIdle);
    // Seven frames end at 0.1167 s, just short of 0.117, so this check runs after the eighth, at
    // about 0.133 s.
    f.runUntil(t0, 0.117);
    EXPECT_EQ(f.hand->sprite, kTap);
    f.runUntil(t0, 0.183);
    EXPECT_FALSE(f.circle->activeSelf());
    f.runUntil(t0, 0.25);
    EXPECT_TRUE(f.circle->activeSelf());
    EXPECT_FLOAT_EQ(f.scale(), f.authoredScale.x);
    EXPECT_GT(f.outer->color.a, 0.0f);  // fading in from its authored 0
    EXPECT_LT(f.outer->color.a, 0.6f);
    f.runUntil(t0, 0.35);
    EXPECT_NEAR(f.inner->color.a, 0.6f, 1e-4f);  // the inner circle's authored opacity
    // The outer ring was authored at 0, so it is the inner ring's opacity that it fades to.
    EXPECT_NEAR(f.outer->color.a, 0.6f, 1e-4f);

    // While held, the hand follows the pointer across the screen.
    f.world.input().pointerMove({300, 500});
    // One frame is enough: the hand lands on the pointer without gliding.
    f.frames(1);
    const rv::ScreenRect at = rv::screenRectOf(f.ui->transform(), {1280, 720});
    EXPECT_NEAR((at.min.x + at.max.x) / 2, 300, 1e-3f);
    EXPECT_NEAR((at.min.y + at.max.y) / 2, 500, 1e-3f);
}

TEST(HandUITest, AReleaseShowsTheReleasePictureGrowsAndFadesTheRingsThenTheHand) {
    HandFixture f;
    const double t0 = f.press();
    // Long enough for the press animation to end (the rings are full by 0.35 s), so the release
    // starts from a settled state.
    f.runUntil(t0, 0.5);
    const double r = f.release();
    // The picture changes in the release's own frame, with no delay.
    EXPECT_EQ(f.hand->sprite, kRelease);
    f.runUntil(r, 0.183);
    EXPECT_NEAR(f.hand->color.a, 1.0f, 1e-4f);  // the hand waits d before fading
    EXPECT_GT(f.scale(), f.authoredScale.x);
    EXPECT_LT(f.scale(), 1.5f);
    f.runUntil(r, 0.3);
    EXPECT_GT(f.hand->color.a, 0.0f);
    EXPECT_LT(f.hand->color.a, 1.0f);
    f.runUntil(r, 0.45);
    EXPECT_NEAR(f.hand->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(f.inner->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(f.outer->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(f.scale(), 1.5f, 1e-4f);
    // Neither is deactivated: they end transparent.
    EXPECT_TRUE(f.hand->object().activeSelf());
    EXPECT_TRUE(f.circle->activeSelf());
}

TEST(HandUITest, AShortTapDropsThePendingStepsButStillAnimatesTheRelease) {
    struct Case {
        // Two frames (0.033 s) end before the tap picture is due; nine (0.15 s) end after it but
        // before the rings are switched on. Both cases therefore release with the ring step still
        // to come.
        double heldFor;
        bool tapPictureShown;
    };
    for (const Case c : {Case{0.03, false}, Case{0.15, true}}) {
        HandFixture f;
        const double t0 = f.press();
        f.runUntil(t0, c.heldFor);
        const double r = f.release();
        // Steps scheduled by the press must be gone once the release frame has run, or they would
        // bring the hand or the rings back during the fade-out.
        EXPECT_FALSE(f.ui->isCallPending("EnableCircle")) << c.heldFor;
        EXPECT_FALSE(f.ui->isCallPending("EnableHand")) << c.heldFor;
        f.runUntil(r, 0.6);
        EXPECT_EQ(f.sawTap, c.tapPictureShown) << c.heldFor;
        EXPECT_FALSE(f.circle->activeSelf()) << c.heldFor;  // the rings never faded in
        EXPECT_EQ(f.hand->sprite, kRelease) << c.heldFor;
        EXPECT_NEAR(f.hand->color.a, 0.0f, 1e-4f) << c.heldFor;
        // The scale reaches its end value although the circle is inactive, so the growth does not
        // depend on the rings being visible.
        EXPECT_NEAR(f.scale(), 1.5f, 1e-4f) << c.heldFor;
    }
}

TEST(HandUITest, ANewPressDuringTheFadeOutShowsTheHandAgainAndKeepsIt) {
    // Before the pending fade-out starts, and while it runs.
    for (double pressAfter : {0.1, 0.3}) {
        // At 0.1 s the hand is still waiting to fade, so the press has to cancel a scheduled call.
        // At 0.3 s the fade is already running and has to be overridden instead.
        HandFixture f;
        const double t0 = f.press();
        f.runUntil(t0, 0.5);
        const double r = f.release();
        f.runUntil(r, pressAfter);
        const double again = f.press();
        EXPECT_FALSE(f.ui->isCallPending("DisableHand")) << pressAfter;
        // Outlasts the old fade-out, which would have ended about 0.45 s after the release, so a
        // leftover of it would show in the opacity below.
        f.runUntil(again, 0.8);
        EXPECT_NEAR(f.hand->color.a, 1.0f, 1e-4f) << pressAfter;
        EXPECT_EQ(f.hand->sprite, kTap) << pressAfter;
        // The rings come back from their release: authored scale and opacity.
        EXPECT_FLOAT_EQ(f.scale(), f.authoredScale.x) << pressAfter;
        EXPECT_NEAR(f.inner->color.a, 0.6f, 1e-4f) << pressAfter;
        EXPECT_NEAR(f.outer->color.a, 0.6f, 1e-4f) << pressAfter;
    }
}

}  // namespace
