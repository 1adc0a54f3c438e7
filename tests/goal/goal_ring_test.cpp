// A ring goal: each ring fills once (its look, a punch and its word), the word's pop-in and its
// hiding; and the general scale-in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "goal/goal_popup.h"
#include "goal/goal_ring.h"
#include "goal/popup.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/text/world_text.h"
#include "platform/tween/tween_engine.h"
#include "support/near.h"

namespace {

// Drives a ring goal and its word through simulated frames and checks how each looks at chosen
// moments. RingFill swaps the ring's material, starts its punch and has the GoalPopup show the
// word at the ring's index; the popup scales the word in and later hides it. RingsFixture builds
// that scene and steps its world in 0.02 s frames, so the times in the tests become frame counts.
// The last test plays a Popup alone, without rings. kBlue is half transparent, so a word checked
// against it must end at its entry's own alpha, not simply at 1.
const rv::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 0.5f};

using rv::test::expectNearThousandth;

struct RingsFixture {
    rv::World world;
    rv::SceneObject* root = nullptr;
    GoalPopup* popup = nullptr;
    rv::WorldText* word = nullptr;
    std::vector<GoalRing*> rings;
    std::shared_ptr<rv::Material> empty = std::make_shared<rv::Material>();
    std::shared_ptr<rv::Material> filled = std::make_shared<rv::Material>();

    // With withPopup false, popup and word stay null, so such a test must not call wordT().
    explicit RingsFixture(bool withPopup = true) {
        rv::Log::setEcho(false);
        // The log is reached through static calls and outlives a world, so a contains() check
        // could otherwise match a message from an earlier test.
        rv::Log::clear();
        root = &world.createObject("Rings");
        if (withPopup) {
            rv::SceneObject& w = world.createObject("Word");
            w.transform().setParent(&root->transform());
            w.transform().setLocalScale({2, 2, 2});
            word = &w.addComponent<rv::WorldText>();
            word->color = rv::Color::white();
            popup = &w.addComponent<GoalPopup>();
            popup->texts = {"Good", "Great", "Super"};
            popup->colors = {kRed, kGreen, kBlue};
            popup->ease = rv::Ease::Linear;
        }
        for (int i = 0; i < 3; ++i) {
            rv::SceneObject& r = world.createObject("Ring " + std::to_string(i));
            r.transform().setParent(&root->transform());
            // The uneven scale makes a punch that ends on a uniform scale, instead of the ring's
            // own, show up as a failure.
            r.transform().setLocalScale({1, 1, 0.5f});
            r.addComponent<rv::MeshRenderer>().setSharedMaterial(empty);
            GoalRing& ring = r.addComponent<GoalRing>();
            ring.index = i;
            ring.material = filled;
            ring.punchForce = {0.5f, 0.5f, 0.5f};
            ring.duration = 0.4f;
            rings.push_back(&ring);
        }
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting down: 0.76 s is 38 frames even
        // if the float product lands just under 38.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.step(0.02f);
    }
    rv::Transform& wordT() { return popup->transform(); }
    // Compared by pointer, so the tests see which material is drawn, not merely one that looks
    // alike.
    const rv::Material* look(int i) {
        return rings[static_cast<size_t>(i)]->getComponent<rv::MeshRenderer>()->drawnMaterial();
    }
};

TEST(GoalRingTest, AFilledRingTakesItsLookPunchesAndShowsItsWordOnce) {
    RingsFixture f;
    f.world.step(0.02f);
    EXPECT_EQ(f.wordT().localScale(), rv::Vec3(0, 0, 0)) << "the word waits hidden";
    rv::Transform& ring = f.rings[1]->transform();

    f.rings[1]->RingFill();
    EXPECT_EQ(f.look(1), f.filled.get());
    EXPECT_EQ(f.look(0), f.empty.get());
    EXPECT_EQ(f.word->text, "Great");
    // The text changes at once, but the colour starts transparent and only reaches its full value
    // with the pop-in.
    EXPECT_EQ(f.word->color.a, 0.0f);
    f.run(0.1f);
    EXPECT_NE(ring.localScale(), rv::Vec3(1, 1, 0.5f)) << "punched";
    // This makes 0.4 s in all, the ring's whole punch duration, so it must be back at its starting
    // scale.
    f.run(0.3f);
    expectNearThousandth(ring.localScale(), {1, 1, 0.5f});
    expectNearThousandth(f.wordT().localScale(), {2, 2, 2});
    EXPECT_EQ(f.word->color, kGreen);

    // Once hidden, filling the same ring again neither speaks nor punches.
    f.run(0.7f);
    // 1.1 s after the fill, the word has been through both its pop-in and its hide.
    expectNearThousandth(f.wordT().localScale(), {0, 0, 0});
    f.rings[1]->RingFill();
    f.run(0.1f);
    expectNearThousandth(f.wordT().localScale(), {0, 0, 0});
    expectNearThousandth(ring.localScale(), {1, 1, 0.5f});
    // Catches a second punch that the scale check could miss if it happened to pass through the
    // resting scale at that frame.
    EXPECT_FALSE(rv::TweenEngine::of(f.world).isTweening(&ring));

    // A spent ring must not silence the others: this one still shows the word at its own index.
    f.rings[2]->RingFill();
    EXPECT_EQ(f.word->text, "Super");
}

// RingFill comes before any world step, so the ring's and the word's resting scales must be known
// without a first frame having run.
TEST(GoalRingTest, ARingReachedBeforeItsFirstFrameStillFillsAndItsWordStays) {
    RingsFixture f;
    f.rings[0]->RingFill();
    f.run(0.4f);
    EXPECT_EQ(f.look(0), f.filled.get());
    expectNearThousandth(f.rings[0]->transform().localScale(), {1, 1, 0.5f});
    EXPECT_EQ(f.word->text, "Good");
    expectNearThousandth(f.wordT().localScale(), {2, 2, 2});
}

TEST(GoalRingTest, WithoutAWordToShowTheRingStillFillsAndSaysSo) {
    RingsFixture f(false);
    f.world.step(0.02f);
    f.rings[0]->RingFill();
    EXPECT_EQ(f.look(0), f.filled.get());
    EXPECT_TRUE(rv::Log::contains("no GoalPopup"));
}

TEST(GoalPopupTest, TheWordHidesAfterTimeBeforeHideUnlessStillPoppingIn) {
    RingsFixture f;
    f.world.step(0.02f);
    f.popup->hideEase = rv::Ease::Linear;
    f.popup->Show(0);
    // 38 frames, just short of the hide at 0.8 s.
    f.run(0.76f);
    expectNearThousandth(f.wordT().localScale(), {2, 2, 2});
    EXPECT_EQ(f.word->color, kRed);
    // At 0.86 s about 0.06 of the 0.15 s hide has passed, so a linear shrink from 2 stands near
    // 1.2. The wide bounds only ask that it is under way.
    f.run(0.1f);  // the hide started at 0.8 s and takes 0.15 s
    EXPECT_GT(f.wordT().localScale().x, 0.1f);
    EXPECT_LT(f.wordT().localScale().x, 1.9f);
    EXPECT_GT(f.word->color.a, 0.0f);
    EXPECT_LT(f.word->color.a, 1.0f);
    f.run(0.2f);
    expectNearThousandth(f.wordT().localScale(), {0, 0, 0});
    EXPECT_NEAR(f.word->color.a, 0.0f, 1e-4f);

    // A pop-in that outlasts timeBeforeHide leaves the word up for good.
    f.popup->delay = 0.3f;
    // The pop-in now ends at 0.3 + 0.6 = 0.9 s, after the 0.8 s mark where the hide would begin.
    f.popup->duration = 0.6f;
    f.popup->Show(1);
    f.run(2.0f);
    expectNearThousandth(f.wordT().localScale(), {2, 2, 2});
    EXPECT_EQ(f.word->color, kGreen);
}

TEST(GoalPopupTest, ShownAgainItRestartsWithTheNewWordAndItsFullTime) {
    RingsFixture f;
    f.world.step(0.02f);
    f.popup->Show(0);
    f.run(0.5f);
    f.popup->Show(2);
    EXPECT_EQ(f.wordT().localScale(), rv::Vec3(0, 0, 0));
    EXPECT_EQ(f.word->text, "Super");
    EXPECT_EQ(f.word->color, rv::Color(1, 0, 0, 0)) << "the old colour, transparent";
    // The first word's hide was due at 0.8 s and the clock is now at 1.1 s, but the second word is
    // only 0.6 s old and must still be up.
    f.run(0.6f);  // past when the first word would have hidden
    expectNearThousandth(f.wordT().localScale(), {2, 2, 2});
    EXPECT_EQ(f.word->color, kBlue);
    f.run(0.5f);
    expectNearThousandth(f.wordT().localScale(), {0, 0, 0});
}

TEST(GoalPopupTest, AWordWithoutAnEntryIsAWarningAndChangesNothing) {
    RingsFixture f;
    // Leaves three texts but two colours, so index 2 has a text and no colour; 3 and -1 lie
    // outside both lists.
    f.popup->colors.pop_back();
    f.world.step(0.02f);
    f.popup->Show(1);
    f.run(0.4f);
    for (int index : {2, 3, -1}) {
        SCOPED_TRACE(index);
        // Cleared on each pass, so the warning found belongs to this index.
        rv::Log::clear();
        f.popup->Show(index);
        EXPECT_TRUE(rv::Log::contains("cannot show word " + std::to_string(index)));
        EXPECT_EQ(f.word->text, "Great");
        expectNearThousandth(f.wordT().localScale(), {2, 2, 2});
    }
}

struct PopupCase {
    bool startHidden;
    rv::Vec3 beforePlay;
};

TEST(PopupTest, ScalesInFromNothingToItsOwnScaleWhenPlayed) {
    // Played or not, the panel must end at {3, 3, 1}; startHidden only decides what is seen before
    // Play.
    for (const PopupCase& c : {PopupCase{true, {0, 0, 0}}, PopupCase{false, {3, 3, 1}}}) {
        SCOPED_TRACE(c.startHidden);
        rv::World world;
        rv::SceneObject& o = world.createObject("Panel");
        o.transform().setLocalScale({3, 3, 1});
        Popup& popup = o.addComponent<Popup>();
        popup.startHidden = c.startHidden;
        popup.delay = 0.1f;
        popup.ease = rv::Ease::Linear;
        // Ten frames are longer than the delay, so a popup that played by itself would show here.
        for (int i = 0; i < 10; ++i)
            world.step(0.02f);
        EXPECT_EQ(o.transform().localScale(), c.beforePlay);
        // Scene bindings reach it by name.
        ASSERT_TRUE(popup.invokeMethod("Play"));
        EXPECT_EQ(o.transform().localScale(), rv::Vec3(0, 0, 0));
        // 0.08 s, still inside the 0.1 s delay.
        for (int i = 0; i < 4; ++i)
            world.step(0.02f);
        EXPECT_EQ(o.transform().localScale(), rv::Vec3(0, 0, 0)) << "waits out its delay";
        // 0.36 s after Play, which covers the delay and the scale-in.
        for (int i = 0; i < 14; ++i)
            world.step(0.02f);
        expectNearThousandth(o.transform().localScale(), {3, 3, 1});
    }
}

}  // namespace
