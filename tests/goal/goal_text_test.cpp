// The goal's messages: level 0 when the level starts, a new one per step in the glass, the pop-up
// animation of each, and how a new message hides or freezes the older ones.
#include <gtest/gtest.h>

#include <string>

#include "game/game_types.h"
#include "goal/goal_popup_text.h"
#include "goal/goal_text_controller.h"
#include "goal/goal_text_types.h"
#include "goal/simple_text_effects.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/text/text_effect.h"
#include "platform/text/world_text.h"
#include "support/near.h"

namespace {

using Level = GoalTextController::TextLevel;

// Checks the goal's floating messages from the controller that creates them down to the tag put in
// front of their text. GoalTextController makes a child from a level's template on each Show,
// after stopping and hiding older ones; the child's GoalPopupText then scales, lifts, shrinks and
// fades it. TextsFixture covers that path with linear timings, PopupTextFixture plays one pop-up
// without a controller, and the last tests cover SimpleTextEffects, which tags a plain text. Types
// must be registered before a template naming them is instantiated, so the fixtures call this
// first.
void registerTypes() {
    rv::Log::setEcho(false);
    Game::RegisterTypes(rv::TypeRegistry::global());
    RegisterGoalTextTypes(rv::TypeRegistry::global());
}

// Linear steps, so values can be read off the clock: a 0.2 s scale-up, a 0.5 s rise of 2, then
// from 0.6 s a 0.2 s shrink and a 0.4 s fade.
const char* kPopupText = R"({"type": "GoalPopupText", "effect": "Size", "moveUpTarget": 2,
    "scaleUp": {"duration": 0.2, "ease": "Linear"},
    "moveUp": {"duration": 0.5, "ease": "Linear"},
    "scaleDown": {"delay": 0.6, "duration": 0.2, "ease": "Linear"},
    "fadeOut": {"delay": 0.6, "duration": 0.4, "ease": "Linear"}})";

struct TextsFixture {
    rv::World world;
    GoalTextController* controller = nullptr;

    TextsFixture() {
        registerTypes();
        rv::Log::clear();
        rv::Assets& assets = rv::Assets::of(world);
        rv::SceneObject& anchor = world.createObject("Goal Texts");
        // Away from the origin and from the templates' own {4, 4, 0}, so a message placed by its
        // template instead of the anchor would be noticed.
        anchor.transform().setPosition({2, 3, 0});
        controller = &anchor.addComponent<GoalTextController>();
        for (int i = 0; i < GoalTextController::kTextLevels; ++i) {
            const std::string name = "Text" + std::to_string(i);
            rv::Json json = rv::Json::parse(R"({"position": [4, 4, 0], "scale": [2, 2, 2],
                "components": [{"type": "WorldText", "color": [1, 0.5, 0, 1]}]})");
            json["name"] = name;
            json["components"][0]["text"] = "Level " + std::to_string(i);
            // Each template gets the same pop-up timings, so messages differ only in name and
            // text.
            json["components"].push_back(rv::Json::parse(kPopupText));
            controller->texts[static_cast<size_t>(i)] = assets.addTemplate("Test/" + name, json);
        }
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.step(0.02f);
    }
    // Each message shown becomes a child of the controller, so the child count is the number of
    // messages created so far, hidden ones included.
    int count() const { return controller->transform().childCount(); }
    rv::Transform& text(int child) const { return *controller->transform().child(child); }
    rv::WorldText& label(int child) const {
        return *text(child).object().getComponent<rv::WorldText>();
    }
};

using rv::test::expectNearThousandth;

TEST(GoalTextControllerTest, LevelZeroShowsOnTheFirstFrameAndEachShowAddsItsLevelLast) {
    TextsFixture f;
    f.world.step(0.02f);
    ASSERT_EQ(f.count(), 1);
    EXPECT_EQ(f.label(0).text, "<incr>Level 0");
    // Shown at the anchor, whatever the template's own place (and already one frame into its
    // rise of 2 in 0.5 s).
    expectNearThousandth(f.text(0).localPosition(), {0, 0.08f, 0});
    EXPECT_TRUE(f.text(0).object().activeSelf());

    // Shown out of level order on purpose: children follow the order of the calls, so level 3 is
    // child 1 and level 1 is child 2.
    f.controller->Show(Level::Text3);
    f.controller->Show(Level::Text1);
    ASSERT_EQ(f.count(), 3);
    EXPECT_EQ(f.label(1).text, "<incr>Level 3");
    EXPECT_EQ(f.label(2).text, "<incr>Level 1");
    // No frame has run since this Show, so unlike level 0 above it has not begun to rise.
    EXPECT_EQ(f.text(2).localPosition(), rv::Vec3(0, 0, 0));
    EXPECT_FALSE(rv::Log::contains("cannot"));
}

TEST(GoalTextControllerTest, AMessagePopsUpRisesThenShrinksAndFadesInItsOwnTime) {
    TextsFixture f;
    f.world.step(0.02f);
    f.controller->Show(Level::Text1);
    // Child 0 is the level 0 message from the first frame, so the one just shown is child 1.
    rv::Transform& t = f.text(1);
    rv::WorldText& label = f.label(1);
    EXPECT_EQ(t.localScale(), rv::Vec3(0, 0, 0));
    f.run(0.1f);
    // Halfway through the 0.2 s scale-up to 2, and a fifth of the way through the 0.5 s rise of 2,
    // which gives 0.4.
    expectNearThousandth(t.localScale(), {1, 1, 1});
    EXPECT_NEAR(t.localPosition().y, 0.4f, 1e-3f);
    f.run(0.1f);
    expectNearThousandth(t.localScale(), {2, 2, 2});
    EXPECT_FLOAT_EQ(label.color.a, 1.0f);
    f.run(0.3f);
    EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-3f) << "risen by moveUpTarget";
    // The shrink waits for its delay.
    expectNearThousandth(t.localScale(), {2, 2, 2});
    f.run(0.2f);
    // At 0.7 s both closing steps are 0.1 s in: half of the 0.2 s shrink leaves scale 1, and a
    // quarter of the 0.4 s fade leaves alpha 0.75.
    expectNearThousandth(t.localScale(), {1, 1, 1});
    EXPECT_NEAR(label.color.a, 0.75f, 1e-3f);
    f.run(0.5f);
    expectNearThousandth(t.localScale(), {0, 0, 0});
    EXPECT_NEAR(label.color.a, 0.0f, 1e-6f);
    // The fade changes alpha only; the colour itself stays as authored.
    EXPECT_EQ(label.color.r, 1.0f);
    // It ends shrunk and transparent but still switched on.
    EXPECT_TRUE(t.object().activeSelf());
    EXPECT_TRUE(label.enabled());
}

TEST(GoalTextControllerTest, ANewMessageHidesTheOlderOnesButNeverTheFirst) {
    TextsFixture f;
    f.world.step(0.02f);
    f.run(0.1f);  // level 0 half scaled up
    f.controller->Show(Level::Text1);
    f.run(0.1f);  // level 1 half scaled up
    f.controller->Show(Level::Text2);
    // Level 1 stops where it was and its label is hidden.
    EXPECT_FALSE(f.label(1).enabled());
    const rv::Vec3 stopped = f.text(1).localScale();
    expectNearThousandth(stopped, {1, 1, 1});
    // Level 0 keeps its label, frozen where it stood: showing any message stops every pop-up.
    EXPECT_TRUE(f.label(0).enabled());
    const rv::Vec3 frozen = f.text(0).localScale();
    EXPECT_GT(frozen.x, 0.0f);
    // Longer than a whole pop-up, which ends at 1.0 s, so an animation that was merely paused or
    // still running would have moved by now.
    f.run(1.5f);
    EXPECT_EQ(f.text(0).localScale(), frozen);
    EXPECT_EQ(f.text(1).localScale(), stopped);
    EXPECT_TRUE(f.label(2).enabled());
    // The newest plays to its end.
    expectNearThousandth(f.text(2).localScale(), {0, 0, 0});
}

TEST(GoalTextControllerTest, MissingTemplatesAndLevelsOutOfRangeWarnAndShowNothing) {
    TextsFixture f;
    // Leaves a hole inside the list, while 5 and -1 test both sides of its range. All three must
    // take the same path: a warning and no child.
    f.controller->texts[2].reset();
    f.world.step(0.02f);
    f.controller->Show(Level::Text2);
    f.controller->Show(static_cast<Level>(5));
    f.controller->Show(static_cast<Level>(-1));
    EXPECT_EQ(f.count(), 1);
    EXPECT_TRUE(rv::Log::contains("no text template for text level 2"));
    EXPECT_TRUE(rv::Log::contains("no text template for text level 5"));
    EXPECT_TRUE(rv::Log::contains("no text template for text level -1"));
    // Showing nothing still hides what was there before.
    f.controller->Show(Level::Text1);
    // The failed shows above added no child, so level 1 is child 1. Hiding it here shows that
    // older messages are dealt with before the template is found to be missing.
    f.controller->Show(static_cast<Level>(7));
    EXPECT_FALSE(f.label(1).enabled());
}

TEST(GoalTextControllerTest, AnAuthoredListIsKeptAtFiveLevels) {
    registerTypes();
    rv::World world;
    rv::Assets& assets = rv::Assets::of(world);
    assets.addTemplate("Test/Word", rv::Json::parse(R"({"name": "Word",
        "components": [{"type": "WorldText", "text": "Yay"}]})"));
    auto longer = assets.addTemplate("Test/Long", rv::Json::parse(R"({"name": "Texts",
        "components": [{"type": "GoalTextController", "texts":
            ["Test/Word", "", "", "", "", "Test/Word", "Test/Word"]}]})"));
    auto shorter = assets.addTemplate("Test/Short", rv::Json::parse(R"({"name": "Texts",
        "components": [{"type": "GoalTextController", "texts": ["Test/Word"]}]})"));
    auto* a = assets.instantiate(*longer, nullptr)->getComponent<GoalTextController>();
    auto* b = assets.instantiate(*shorter, nullptr)->getComponent<GoalTextController>();
    // Seven entries are cut to five, and the list of one below is filled up to five, so each level
    // can be used as an index whatever was authored.
    ASSERT_EQ(a->texts.size(), 5u);
    EXPECT_NE(a->texts[0], nullptr);
    EXPECT_EQ(a->texts[4], nullptr);
    ASSERT_EQ(b->texts.size(), 5u);
    EXPECT_NE(b->texts[0], nullptr);
    world.step(0.02f);
    // Level 4 was never authored in the short list; showing it must add nothing to the level 0
    // message from the first frame.
    b->Show(Level::Text4);
    EXPECT_EQ(b->transform().childCount(), 1) << "level 0 only";
}

struct PopupTextFixture {
    rv::World world;
    rv::WorldText* label = nullptr;
    GoalPopupText* popup = nullptr;

    explicit PopupTextFixture(const char* text = "Wow") {
        registerTypes();
        rv::SceneObject& o = world.createObject("Bubble Word");
        // Enabling is what plays the pop-up, so the object stays off while it is set up. A test
        // can then still change settings before it switches the object on.
        o.setActive(false);
        o.transform().setLocalPosition({1, 2, 0});
        label = &o.addComponent<rv::WorldText>();
        label->text = text;
        label->color = {0, 1, 0, 1};
        popup = &o.addComponent<GoalPopupText>();
        popup->effect = GoalPopupText::TextEffect::Wave;
        popup->moveUpTarget = 3;
        popup->moveUp.ease = popup->scaleUp.ease = rv::Ease::Linear;
        // Shrink and fade both wait until 0.5 s, which leaves a stretch where the word is fully
        // shown.
        popup->scaleDown.delay = popup->fadeOut.delay = 0.5f;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i)
            world.step(0.02f);
    }
    rv::Transform& t() { return popup->transform(); }
};

TEST(GoalPopupTextTest, PlayingAgainRestartsFromTheRecordedStateWithOneTag) {
    // The text already carries the tag of the fixture's Wave effect, so adding it blindly would
    // give two.
    PopupTextFixture f("<wave>Wow");
    f.popup->object().setActive(true);  // plays on enable
    EXPECT_EQ(f.label->text, "<wave>Wow");
    // Past the 0.5 s delay, so position, scale and alpha have all left their starting values and
    // the replay has something to restore.
    f.run(0.6f);
    EXPECT_GT(f.t().localPosition().y, 4.0f);
    EXPECT_LT(f.label->color.a, 1.0f);
    f.popup->Play();
    EXPECT_EQ(f.label->text, "<wave>Wow") << "the tag is not stacked";
    EXPECT_EQ(f.t().localScale(), rv::Vec3(0, 0, 0));
    EXPECT_EQ(f.t().localPosition(), rv::Vec3(1, 2, 0));
    EXPECT_EQ(f.label->color, rv::Color(0, 1, 0, 1));
    f.run(0.3f);
    // The resting height 2 plus the rise of 3. Had the replay started from where the first play
    // stood, it would end higher.
    EXPECT_NEAR(f.t().localPosition().y, 5.0f, 1e-3f);
    expectNearThousandth(f.t().localScale(), {1, 1, 1});
}

TEST(GoalPopupTextTest, WithoutTheRiseItScalesAndFadesInPlace) {
    PopupTextFixture f;
    f.popup->moveUpOnShow = false;
    f.popup->object().setActive(true);
    f.run(1.0f);
    EXPECT_EQ(f.t().localPosition(), rv::Vec3(1, 2, 0));
    expectNearThousandth(f.t().localScale(), {0, 0, 0});
    EXPECT_NEAR(f.label->color.a, 0.0f, 1e-4f);
}

TEST(GoalPopupTextTest, SwitchingOffStopsItWhereItIs) {
    PopupTextFixture f;
    f.popup->object().setActive(true);
    f.run(0.1f);
    // Caught partway through the scale-up, so both a jump to the end and a reset to the start
    // would fail the bounds below.
    f.popup->object().setActive(false);
    const rv::Vec3 scale = f.t().localScale();
    EXPECT_GT(scale.x, 0.0f);
    EXPECT_LT(scale.x, 1.0f);
    // The world keeps stepping while the object is off; a tween left running would change the
    // scale.
    f.run(1.0f);
    EXPECT_EQ(f.t().localScale(), scale);
}

TEST(TextEffectTagsTest, EveryTagIsOneTheTextAnimatorPlays) {
    // A text's effect puts in front of it the tag that the animator plays as that effect.
    SimpleTextEffects effects;
    // The two enums are tied together only by their numbers. Reordering one without the other
    // would make a text play a different effect, and this loop would catch it.
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        effects.effect = static_cast<SimpleTextEffects::TextEffect>(n);
        const std::string text = effects.Effect() + "Go";
        const rv::TaggedText t = rv::splitTextEffect(text);
        EXPECT_EQ(static_cast<int>(t.effect), n);
        EXPECT_EQ(t.body, "Go");
    }
    // Zero and values outside 1 to 11 give no tag, so the text is left as it is.
    for (int n : {0, 12, -1, 100}) {
        effects.effect = static_cast<SimpleTextEffects::TextEffect>(n);
        EXPECT_EQ(effects.Effect(), "");
    }
}

struct EffectCase {
    int effect;
    bool enabled;
    const char* shown;
};

TEST(SimpleTextEffectsTest, TheEffectsTagGoesInFrontOfTheTextOnTheFirstFrame) {
    registerTypes();
    // Covers no effect (0), the first and last tags (1 and 11), two between, a number past the end
    // (12), and a valid effect with the switch off, which must also leave the text plain.
    const EffectCase cases[] = {
        {0, true, "Splash"},        {1, true, "<bounce>Splash"},  {5, true, "<incr>Splash"},
        {8, true, "<rainb>Splash"}, {11, true, "<wiggle>Splash"}, {12, true, "Splash"},
        {5, false, "Splash"},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.shown);
        rv::World world;
        rv::SceneObject& o = world.createObject("Title");
        auto& label = o.addComponent<rv::WorldText>();
        label.text = "Splash";
        auto& effects = o.addComponent<SimpleTextEffects>();
        effects.effect = static_cast<SimpleTextEffects::TextEffect>(c.effect);
        effects.enableEffects = c.enabled;
        // Adding the component changes nothing yet, which is why the effect and the switch can be
        // set after addComponent and still count.
        EXPECT_EQ(label.text, "Splash") << "not before the first frame";
        world.step(0.02f);
        EXPECT_EQ(label.text, c.shown);
    }
}

}  // namespace
