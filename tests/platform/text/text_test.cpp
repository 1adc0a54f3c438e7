// Text: the bundled font (and the system's when it is missing), how lines are laid out, and
// labels on screen and in the scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "bundled_font.h"
#include "platform/assets/assets.h"
#include "platform/base/log.h"
#include "platform/scene/transform.h"
#include "platform/text/font.h"
#include "platform/text/font_library.h"
#include "platform/text/label.h"
#include "platform/text/world_text.h"
#include "platform/ui/canvas.h"
#include "support/gl_test_fixture.h"

namespace {

namespace fs = std::filesystem;

using text_tests::bundledFont;

// Covers text from measurement to pixels. The font tests lay strings out without drawing and
// compare glyph boxes, sizes and atlas coordinates, and one test asks the font library for a name
// that is not in the assets. The drawing tests share a fixture with a black background, so bright
// pixels can only come from the text; they set up a label, call draw() and count pixels by colour
// and place. Changes to a label need a new draw() before the pixels are read again.
TEST(FontTest, LinesGrowRightAndDownAndAlignWithinTheWidest) {
    rv::World world;
    const rv::Font& f = bundledFont(world);
    const rv::TextLayout one = f.layout("Water", rv::TextAlign::Left);
    const rv::TextLayout longer = f.layout("Waterfall", rv::TextAlign::Left);
    EXPECT_EQ(one.glyphs.size(), 5u);
    EXPECT_GT(longer.width, one.width);
    EXPECT_GT(one.top, 0);
    EXPECT_LT(one.bottom, 0);

    const rv::TextLayout two = f.layout("Wide line\nab", rv::TextAlign::Center);
    // The first line keeps its place and the second is added beneath, so the bottom drops by about
    // one line height; the factor 0.9 leaves some slack.
    EXPECT_LT(two.bottom, one.bottom - f.lineHeight() * 0.9f) << "a second line lies below";
    // The short line is centred under the long one.
    const rv::GlyphQuad& a = two.glyphs[9];
    // "Wide line" takes glyphs 0 to 8, its space included, and the line break takes none, so "a"
    // is glyph 9 and "b" is glyph 10.
    const rv::GlyphQuad& b = two.glyphs[10];
    // The middle between the left edge of "a" and the right edge of "b". The tolerance, a tenth of
    // the pixel height, allows for the blank margin beside a glyph.
    EXPECT_NEAR((a.min.x + b.max.x) / 2, two.width / 2, f.pixelHeight() * 0.1f);

    const rv::TextLayout right = f.layout("Wide line\nab", rv::TextAlign::Right);
    // The last glyph belongs to the short line, so its right edge reaches the full width only if
    // that line was shifted.
    EXPECT_NEAR(right.glyphs.back().max.x, right.width, f.pixelHeight() * 0.1f);
}

TEST(FontTest, CharactersTheAtlasLacksShowAsQuestionMarks) {
    rv::World world;
    const rv::Font& f = bundledFont(world);
    // Three bytes of UTF-8 that form one character, so one question mark is expected, not three.
    // Equal atlas coordinates show that it is the same picture.
    const rv::TextLayout unknown = f.layout("\xE6\xB0\xB4", rv::TextAlign::Left);  // U+6C34
    const rv::TextLayout question = f.layout("?", rv::TextAlign::Left);
    ASSERT_EQ(unknown.glyphs.size(), 1u);
    EXPECT_EQ(unknown.glyphs[0].uvMin, question.glyphs[0].uvMin);
    const rv::TextLayout latin1 = f.layout("caf\xC3\xA9", rv::TextAlign::Left);  // café
    // Five bytes but four characters, the last of them two bytes long.
    ASSERT_EQ(latin1.glyphs.size(), 4u);
    EXPECT_NE(latin1.glyphs[3].uvMin, question.glyphs[0].uvMin);
}

TEST(FontLibraryTest, AMissingFontFileFallsBackToTheSystemsCopy) {
    // The fallback is a file of the machine running the test, so without it there is nothing to
    // check.
    if (!fs::exists(rv::FontLibrary::kSystemFallback)) GTEST_SKIP() << "fonts-dejavu-core missing";
    rv::World world;
    rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
    EXPECT_NE(rv::FontLibrary::of(world).get("Fonts/NoSuchFont"), nullptr);
}

class TextDrawTest : public rvtest::GlWorldTest {
  protected:
    TextDrawTest() {
        rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
        addCamera(rv::Color::black());
    }
    /// Pixels whose red is above 128, inside and outside the box [x0, x1) x [y0, y1).
    std::pair<int, int> brightInside(int x0, int y0, int x1, int y1) const {
        // The choice in the loop picks one of the two counters, and the increment applies to the
        // one picked. The upper bounds are exclusive, so neighbouring boxes share no pixel.
        int in = 0, out = 0;
        for (int y = 0; y < rvtest::kViewHeight; ++y)
            for (int x = 0; x < rvtest::kViewWidth; ++x)
                if (at(x, y).r > 128) (x >= x0 && x < x1 && y >= y0 && y < y1 ? in : out)++;
        return {in, out};
    }
};

TEST_F(TextDrawTest, ALabelDrawsInsideItsRectangleInItsColour) {
    rv::SceneObject& canvas = world.createUIObject("Canvas");
    *canvas.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    canvas.addComponent<rv::Canvas>().referenceResolution = {rvtest::kViewWidth,
                                                             rvtest::kViewHeight};
    rv::SceneObject& o = world.createUIObject("Label");
    o.transform().setParent(&canvas.transform(), false);
    *o.transform().rect() = {{0, 0}, {0, 0}, {0, 0}, {4, 4}, {40, 20}};
    rv::Label& label = o.addComponent<rv::Label>();
    label.text = "WW";
    label.fontSize = 16;
    // Full red passes the threshold of 128, which is the channel brightInside looks at.
    label.color = {1, 0.2f, 0.2f, 1};
    draw();
    // The rectangle starts at (4, 4) and measures 40 by 20, so it ends at 44 and 24. The canvas
    // resolution equals the view's, which makes one canvas unit one pixel.
    const auto [in, out] = brightInside(4, 4, 44, 24);
    EXPECT_GT(in, 20);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(at(50, 40).r, 0);
}

TEST_F(TextDrawTest, ASceneLabelShowsWhileEnabled) {
    rv::SceneObject& o = world.createObject("Sign");
    rv::WorldText& text = o.addComponent<rv::WorldText>();
    text.text = "HI";
    text.size = 3;
    text.color = {1, 1, 0, 1};
    draw();
    // Centred on its object, which the camera sees in the middle of the view.
    const auto [in, out] = brightInside(16, 12, 48, 36);
    EXPECT_GT(in, 20);
    EXPECT_EQ(out, 0);

    text.setEnabled(false);
    draw();
    // The box is the whole view, so the first number counts all bright pixels.
    EXPECT_EQ(brightInside(0, 0, rvtest::kViewWidth, rvtest::kViewHeight).first, 0);
}

TEST_F(TextDrawTest, AnOutlineRingsTheLettersAndAFarTextIsEnlargedToItsLeastHeight) {
    rv::SceneObject& o = world.createObject("Sign");
    rv::WorldText& text = o.addComponent<rv::WorldText>();
    text.text = "HI";
    text.size = 3;
    text.color = {1, 1, 1, 1};
    // Counts outline pixels only: white letters are just as blue but fail the limit on red.
    auto blue = [this] {
        int n = 0;
        for (int y = 0; y < rvtest::kViewHeight; ++y)
            for (int x = 0; x < rvtest::kViewWidth; ++x)
                n += at(x, y).b > 150 && at(x, y).r < 80;
        return n;
    };
    draw();
    EXPECT_EQ(blue(), 0);
    text.outlineColor = {0, 0, 1, 1};
    text.outlineWidth = 0.1f;
    draw();
    EXPECT_GT(blue(), 10) << "the outline shows around the letters";
    // The outline has no red, so red pixels would vanish if it covered the letters.
    EXPECT_GT(brightInside(0, 0, rvtest::kViewWidth, rvtest::kViewHeight).first, 10)
        << "the letters stay on top";

    // Tiny in the world: drawn at least 20 pixels high all the same.
    text.outlineColor = {0, 0, 0, 0};
    text.size = 0.2f;
    text.minScreenHeight = 20;
    draw();
    // Start values are crossed, so a frame without bright pixels gives a negative height and
    // fails. Rows 18 to 30 would count as 13.
    int top = -1, bottom = rvtest::kViewHeight;
    for (int y = 0; y < rvtest::kViewHeight; ++y)
        for (int x = 0; x < rvtest::kViewWidth; ++x)
            if (at(x, y).r > 128) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
    EXPECT_GE(top - bottom + 1, 13) << "capital letters span most of the letter height";
    const rv::Camera* camera = rv::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    // A factor above 2 means the text would be under 10 pixels high by itself. With 0.01 pixels to
    // a point, the least height is 20 * 0.01 = 0.2 pixels, already exceeded, so the factor is 1.
    EXPECT_GT(text.screenEnlargement(*camera, {rvtest::kViewWidth, rvtest::kViewHeight}, 1), 2.0f);
    EXPECT_FLOAT_EQ(
        text.screenEnlargement(*camera, {rvtest::kViewWidth, rvtest::kViewHeight}, 0.01f), 1.0f)
        << "big enough already where a point is a hundredth of a pixel";
}

}  // namespace
