// The text animator: effect tags at the start of a label's text are not drawn, and each effect
// moves, turns, scales or colours the letters its own way, one letter behind the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bundled_font.h"
#include "platform/assets/assets.h"
#include "platform/scene/transform.h"
#include "platform/text/font.h"
#include "platform/text/font_library.h"
#include "platform/text/label.h"
#include "platform/text/text_effect.h"
#include "platform/text/world_text.h"
#include "platform/ui/canvas.h"
#include "support/gl_test_fixture.h"
#include "support/near.h"

namespace {

using rv::TextEffect;

using text_tests::bundledFont;

// Checks the animator in three stages: splitting a tag off a string, computing a letter's pose,
// and drawing with that pose. The pose tests pass explicit times to letterPose, so no clock is
// involved; sample() steps through six seconds and keeps the extremes, which are held against a
// table or against another effect. posedCorners then turns a pose and a glyph's box into four
// corners, and the WorldText tests compare drawn letters with poses computed separately. The last
// fixture renders a user interface label and counts lit pixels.
struct TagCase {
    TextEffect effect;
    const char* tag;
};
// None is left out: its tag is the empty string, and letters at rest would fail the out-of-phase
// test, which also loops over this table.
const TagCase kTags[] = {
    {TextEffect::Bounce, "<bounce>"}, {TextEffect::Dangle, "<dangle>"},
    {TextEffect::Fade, "<fade>"},     {TextEffect::Pendulum, "<pend>"},
    {TextEffect::Size, "<incr>"},     {TextEffect::Slide, "<slide>"},
    {TextEffect::Swing, "<swing>"},   {TextEffect::Rainbow, "<rainb>"},
    {TextEffect::Rotate, "<rot>"},    {TextEffect::Wave, "<wave>"},
    {TextEffect::Wiggle, "<wiggle>"},
};

// A match has to be exact, including case and both brackets. When nothing matches, the whole input
// comes back as the body, so no character of an ordinary text is lost.
TEST(TextEffectTagTest, AKnownLeadingTagIsSplitOffAndAnythingElseIsLeftAsItIs) {
    for (const TagCase& c : kTags) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(rv::textEffectTag(c.effect), c.tag);
        const std::string text = std::string(c.tag) + "Nice!";
        const rv::TaggedText t = rv::splitTextEffect(text);
        EXPECT_EQ(t.effect, c.effect);
        EXPECT_EQ(t.body, "Nice!");
    }
    EXPECT_EQ(rv::textEffectTag(TextEffect::None), "");
    // Unknown, misspelt, unopened or misplaced tags are text like any other.
    for (const char* text : {"<bouncy>Hi", "<Bounce>Hi", "bounce>Hi", "Hi<wave>", "<", ""}) {
        SCOPED_TRACE(text);
        const rv::TaggedText t = rv::splitTextEffect(text);
        EXPECT_EQ(t.effect, TextEffect::None);
        EXPECT_EQ(t.body, text);
    }
    // Only the first tag is the effect's; a second one is drawn.
    EXPECT_EQ(rv::splitTextEffect("<wave><wave>Hi").body, "<wave>Hi");
}

/// How far each property of a letter's pose moves over a few seconds.
struct Spread {
    float x = 0, y = 0, angle = 0, scale = 0, alpha = 0, colour = 0;
};
// Starts inside out, so the first value added becomes both ends. A range that was given no value
// has a width of minus infinity and would pass a "stays still" check, so add at least one value
// before reading it.
struct Range {
    float lo = INFINITY, hi = -INFINITY;
    void add(float v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    float width() const { return hi - lo; }
};
// Extremes of a pose over the sampled time. Colour is tracked per channel, and spread() reports
// the widest channel, so a change in just one of red, green or blue counts as a colour change.
struct Sampled {
    Range x, y, angle, scale, alpha, r, g, b, pivot;
    bool recoloured = false;
    Spread spread() const {
        return {x.width(),     y.width(),     angle.width(),
                scale.width(), alpha.width(), std::max({r.width(), g.width(), b.width()})};
    }
};
// Takes about 600 poses, one per hundredth of a second. Colours are read through colorOn with
// white as the label's colour, so an effect that leaves the colour alone gives constant channels.
Sampled sample(TextEffect effect, int letter) {
    Sampled s;
    for (float t = 0; t < 6.0f; t += 0.01f) {
        const rv::LetterPose p = rv::letterPose(effect, letter, t);
        s.x.add(p.offset.x);
        s.y.add(p.offset.y);
        s.angle.add(p.angle);
        s.scale.add(p.scale);
        s.alpha.add(p.alpha);
        s.pivot.add(p.pivotY);
        const rv::Color c = p.colorOn(rv::Color::white());
        s.r.add(c.r);
        s.g.add(c.g);
        s.b.add(c.b);
        // Sticky: one recoloured pose is enough to set it.
        s.recoloured = s.recoloured || p.recoloured;
    }
    return s;
}

// One row of expectations: true means the property must move by more than a threshold, false that
// it must stay constant. A new effect needs a row here to be covered by the test below.
struct Varies {
    TextEffect effect;
    bool x, y, angle, scale, alpha, colour;
};
const Varies kVaries[] = {
    //                         x      y      angle  scale  alpha  colour
    {TextEffect::None, false, false, false, false, false, false},
    {TextEffect::Bounce, false, true, false, false, false, false},
    {TextEffect::Dangle, false, false, true, false, false, false},
    {TextEffect::Fade, false, false, false, false, true, false},
    {TextEffect::Pendulum, false, false, true, false, false, false},
    {TextEffect::Size, false, false, false, true, false, false},
    {TextEffect::Slide, true, false, false, false, false, false},
    {TextEffect::Swing, false, false, true, false, false, false},
    {TextEffect::Rainbow, false, false, false, false, false, true},
    {TextEffect::Rotate, false, false, true, false, false, false},
    {TextEffect::Wave, false, true, false, false, false, false},
    {TextEffect::Wiggle, true, true, false, false, false, false},
};

TEST(LetterPoseTest, EachEffectMovesOnlyItsOwnPropertiesAndNoneLeavesLettersAtRest) {
    // The gap between the limits is deliberate: a spread of 0.01 fails whichever way the table has
    // it, so a barely visible movement cannot pass as either. Angles are in degrees, so for them
    // 0.05 is a very low bar.
    constexpr float kStill = 1e-6f, kMoving = 0.05f;
    for (const Varies& v : kVaries) {
        // The first letter and a later one, since the letter's index shifts its phase and must not
        // change which properties move.
        for (int letter : {0, 3}) {
            SCOPED_TRACE(std::string(rv::textEffectTag(v.effect)) + " letter " +
                         std::to_string(letter));
            const Spread s = sample(v.effect, letter).spread();
            auto check = [&](bool varies, float spread, const char* what) {
                if (varies)
                    EXPECT_GT(spread, kMoving) << what << " should move";
                else
                    EXPECT_LT(spread, kStill) << what << " should stay";
            };
            check(v.x, s.x, "offset x");
            check(v.y, s.y, "offset y");
            check(v.angle, s.angle, "rotation");
            check(v.scale, s.scale, "scale");
            check(v.alpha, s.alpha, "alpha");
            check(v.colour, s.colour, "colour");
        }
    }
    // At rest means the pose that draws a letter exactly where the font put it.
    const rv::LetterPose rest = rv::letterPose(TextEffect::None, 5, 2.5f);
    EXPECT_EQ(rest.offset, rv::Vec2(0, 0));
    EXPECT_EQ(rest.angle, 0);
    EXPECT_EQ(rest.scale, 1);
    EXPECT_EQ(rest.alpha, 1);
    // Four different channel values, so a swapped or dropped channel would show.
    EXPECT_EQ(rest.colorOn({0.2f, 0.4f, 0.6f, 0.8f}), rv::Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST(LetterPoseTest, EffectsThatShareAPropertyStillDifferInTheirOwnWay) {
    // Bounce hops off the line and never sinks below it; a wave goes both ways.
    const Sampled bounce = sample(TextEffect::Bounce, 1), wave = sample(TextEffect::Wave, 1);
    // The lowest value over all samples bounds the whole hop; the next check makes sure it also
    // comes down to the line instead of hovering.
    EXPECT_GE(bounce.y.lo, 0.0f);
    EXPECT_NEAR(bounce.y.lo, 0.0f, 0.01f) << "a bounce lands back on the line";
    EXPECT_LT(wave.y.lo, -0.1f);
    EXPECT_GT(wave.y.hi, 0.1f);
    // The turning effects turn about different points: dangle from the top, swing on the base,
    // the pendulum from far above, rotate about the middle, a full turn and more.
    const Sampled dangle = sample(TextEffect::Dangle, 1), swing = sample(TextEffect::Swing, 1),
                  pendulum = sample(TextEffect::Pendulum, 1),
                  rotate = sample(TextEffect::Rotate, 1);
    // Pivots are heights relative to the letter's middle, positive upwards. Testing the lowest
    // value of a high pivot and the highest value of a low one makes the bound hold at each
    // sampled time.
    EXPECT_GT(dangle.pivot.lo, 0.3f);
    EXPECT_LT(swing.pivot.hi, -0.3f);
    EXPECT_GT(pendulum.pivot.lo, 1.0f);
    EXPECT_EQ(rotate.pivot.lo, 0.0f);
    EXPECT_EQ(rotate.pivot.hi, 0.0f);
    // Stays below 360 so that an angle that wraps round passes too: its samples may stop just
    // short of the full turn.
    EXPECT_GT(rotate.angle.width(), 300.0f);
    EXPECT_LT(dangle.angle.width(), 90.0f) << "a dangle sways, it does not spin";
    // Fade keeps the letters partly visible; size never turns them inside out.
    const Sampled fade = sample(TextEffect::Fade, 2), size = sample(TextEffect::Size, 2);
    EXPECT_GT(fade.alpha.lo, 0.0f);
    EXPECT_LE(fade.alpha.hi, 1.0f);
    EXPECT_GT(size.scale.lo, 0.5f);
    // The rainbow runs through every hue, halfway to white (light enough to read against a dark
    // outline), and keeps the label's alpha.
    const Sampled rainbow = sample(TextEffect::Rainbow, 0);
    EXPECT_TRUE(rainbow.recoloured);
    for (const Range* c : {&rainbow.r, &rainbow.g, &rainbow.b}) {
        // A pure hue takes each channel from 0 to 1; mixed halfway with white, 0 becomes 0.5 and 1
        // stays 1.
        EXPECT_NEAR(c->lo, 0.5f, 0.05f);
        EXPECT_NEAR(c->hi, 1.0f, 0.05f);
    }
    EXPECT_EQ(rv::letterPose(TextEffect::Rainbow, 0, 1.3f).colorOn({1, 1, 1, 0.4f}).a, 0.4f);
}

// Compares letters 0 and 1 at the same moments. Two shifted curves can still cross now and then,
// so a quarter of the samples may coincide: of 30 samples, 30 * 3 / 4 gives 22, and at least 23
// must differ.
TEST(LetterPoseTest, NeighbouringLettersAreOutOfPhase) {
    for (const TagCase& c : kTags) {
        SCOPED_TRACE(c.tag);
        int differing = 0, samples = 0;
        for (float t = 0.05f; t < 3.0f; t += 0.1f, ++samples) {
            const rv::LetterPose a = rv::letterPose(c.effect, 0, t);
            const rv::LetterPose b = rv::letterPose(c.effect, 1, t);
            const rv::Color ca = a.colorOn(rv::Color::white()), cb = b.colorOn(rv::Color::white());
            // Adds up the differences in all properties, so one formula serves every effect.
            // Dividing by 90 brings degrees to the scale of the rest: 9 degrees count as 0.1.
            // Alpha enters only through colorOn, which is how a fade is noticed.
            const float d = std::fabs(a.offset.x - b.offset.x) +
                            std::fabs(a.offset.y - b.offset.y) +
                            std::fabs(a.angle - b.angle) / 90.0f + std::fabs(a.scale - b.scale) +
                            std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) +
                            std::fabs(ca.b - cb.b) + std::fabs(ca.a - cb.a);
            if (d > 1e-3f) ++differing;
        }
        EXPECT_GT(differing, samples * 3 / 4) << "letters move together";
    }
}

// Works on a box 20 wide and 30 high, in a font whose letter height is 48. An unturned pose must
// give the box back unchanged.
TEST(LetterPoseTest, TurningKeepsTheLetterWholeAndItsPivotStill) {
    const rv::GlyphQuad g{{10, 0}, {30, 30}, {0, 0}, {1, 1}, 0};
    const float h = 48;
    auto corners = [&](const rv::LetterPose& p) {
        std::vector<rv::Vec2> out(4);
        rv::posedCorners(g, p, h, out.data());
        return out;
    };
    using rv::test::expectNear;
    const std::vector<rv::Vec2> rest = corners({});
    // Corner order used by the indices below: bottom left, bottom right, top right, top left. So 0
    // and 1 are the bottom edge, 2 and 3 the top.
    const rv::Vec2 quad[4] = {{10, 0}, {30, 0}, {30, 30}, {10, 30}};
    for (int k = 0; k < 4; ++k)
        expectNear(rest[k], quad[k]);
    // Dangling, the top edge stays nearly put while the bottom swings; swinging, the reverse.
    auto moved = [&](TextEffect e, int a, int b) {
        // Only the pivot of the effect matters here; its own angle is replaced by a fixed 20
        // degrees so that both effects turn equally. A corner at distance r from the pivot then
        // moves by 2 r sin 10°, about 0.35 r, so the edge nearer the pivot moves less.
        rv::LetterPose p = rv::letterPose(e, 0, 0);
        p.angle = 20;
        const std::vector<rv::Vec2> c = corners(p);
        EXPECT_NEAR(glm::distance(c[0], c[1]), 20.0f, 1e-3f) << "turned, not stretched";
        EXPECT_NEAR(glm::distance(c[1], c[2]), 30.0f, 1e-3f);
        return glm::distance(c[a], rest[a]) + glm::distance(c[b], rest[b]);
    };
    EXPECT_LT(moved(TextEffect::Dangle, 2, 3), moved(TextEffect::Dangle, 0, 1));
    EXPECT_GT(moved(TextEffect::Swing, 2, 3), moved(TextEffect::Swing, 0, 1));
    // Offsets are in letter heights; scale is about the middle.
    rv::LetterPose up;
    // Half a letter height of 48 is 24, which lifts the bottom left corner from (10, 0) to (10,
    // 24).
    up.offset = {0, 0.5f};
    expectNear(corners(up)[0], {10, 24});
    rv::LetterPose big;
    big.scale = 2;
    // The width doubles from 20 to 40 while the middle stays at x = 20, so the bottom edge runs
    // from 0 to 40.
    const std::vector<rv::Vec2> b = corners(big);
    EXPECT_NEAR(b[1].x - b[0].x, 40.0f, 1e-4f);
    EXPECT_NEAR((b[0].x + b[1].x) / 2, 20.0f, 1e-4f);
}

// Declaration order matters: the font and the label are references obtained from the world, so the
// world has to be built before them.
class WorldTextLettersTest : public ::testing::Test {
  protected:
    rv::World world;
    const rv::Font& font = bundledFont(world);
    rv::WorldText& label = world.createObject("Sign").addComponent<rv::WorldText>();
};

TEST_F(WorldTextLettersTest, TheTagIsNotDrawnAndAnUnknownTagIs) {
    label.text = "Hi";
    const std::vector<rv::DrawnLetter> plain = label.drawnLetters(font, 1.0f);
    ASSERT_EQ(plain.size(), 2u);
    label.text = "<wave>Hi";
    EXPECT_EQ(label.drawnLetters(font, 1.0f).size(), 2u);
    // Six characters of the unknown tag plus the two of "Hi" make eight letters.
    label.text = "<wavy>Hi";
    EXPECT_EQ(label.drawnLetters(font, 1.0f).size(), 8u);
    label.text = "<wave>";
    EXPECT_TRUE(label.drawnLetters(font, 1.0f).empty());
}

// Draws the same word with and without a tag at the same time, so the layout cancels out and only
// the pose remains. Letter indices count from the body, not from the tag: "H" has index 0.
TEST_F(WorldTextLettersTest, LettersAreDrawnInTheirPoseOnTheLabel) {
    label.size = 2;
    label.color = {1, 0.5f, 0.5f, 0.8f};
    label.transform().setPosition({3, 1, 0});
    label.text = "Hey";
    const std::vector<rv::DrawnLetter> rest = label.drawnLetters(font, 0.7f);
    label.text = "<wave>Hey";
    const std::vector<rv::DrawnLetter> waved = label.drawnLetters(font, 0.7f);
    ASSERT_EQ(waved.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const rv::LetterPose p = rv::letterPose(TextEffect::Wave, i, 0.7f);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(waved[i].corners[k].x, rest[i].corners[k].x, 1e-5f);
            // A letter height is the label's size in world units.
            EXPECT_NEAR(waved[i].corners[k].y, rest[i].corners[k].y + p.offset.y * label.size,
                        1e-4f);
        }
        EXPECT_EQ(waved[i].color, label.color);
    }
    label.text = "<fade>Hey";
    const std::vector<rv::DrawnLetter> faded = label.drawnLetters(font, 0.7f);
    // The effect's alpha multiplies the label's own: a pose alpha of 0.5 on this label would give
    // 0.4.
    EXPECT_FLOAT_EQ(faded[1].color.a, 0.8f * rv::letterPose(TextEffect::Fade, 1, 0.7f).alpha);
    EXPECT_NE(faded[0].color.a, faded[1].color.a);
}

class AnimatedLabelDrawTest : public rvtest::GlWorldTest {
  protected:
    AnimatedLabelDrawTest() {
        rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
        addCamera(rv::Color::black());
        rv::SceneObject& canvas = world.createUIObject("Canvas");
        *canvas.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        canvas.addComponent<rv::Canvas>().referenceResolution = {rvtest::kViewWidth,
                                                                 rvtest::kViewHeight};
        rv::SceneObject& o = world.createUIObject("Label");
        o.transform().setParent(&canvas.transform(), false);
        *o.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        label = &o.addComponent<rv::Label>();
        label->fontSize = 16;
    }
    // Draws a frame and counts pixels with any channel bright. Looking at red alone would miss
    // letters in some hues: cyan mixed halfway with white has a red of only 0.5, about the
    // threshold, but full green and blue.
    int lit() {
        draw();
        int n = 0;
        for (int y = 0; y < rvtest::kViewHeight; ++y)
            for (int x = 0; x < rvtest::kViewWidth; ++x)
                if (at(x, y).r > 128 || at(x, y).g > 128 || at(x, y).b > 128) ++n;
        return n;
    }
    rv::Label* label = nullptr;
};

TEST_F(AnimatedLabelDrawTest, UserInterfaceLabelsPlayTagsToo) {
    label->text = "<rot>";
    EXPECT_EQ(lit(), 0) << "the tag alone draws nothing";
    label->text = "<rob>";
    EXPECT_GT(lit(), 10) << "an unknown tag is drawn as text";
    label->text = "WW";
    const int plain = lit();
    // The rainbow suits a pixel count because it moves nothing. Blended edge pixels can still
    // cross the threshold differently in another hue, hence the tolerance of a third.
    label->text = "<rainb>WW";
    const int rainbow = lit();
    EXPECT_GT(plain, 10);
    EXPECT_NEAR(rainbow, plain, plain / 3) << "the same letters, recoloured";
}

}  // namespace
