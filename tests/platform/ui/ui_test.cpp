// The user interface over the scene: layouts that hold on any screen shape, group opacity, and
// buttons answering a scripted pointer.
#include <gtest/gtest.h>

#include "platform/app/input_script.h"
#include "platform/assets/assets.h"
#include "platform/assets/scene_builder.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/render_types.h"
#include "platform/render/texture.h"
#include "platform/scene/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pass.h"
#include "platform/ui/ui_types.h"
#include "support/gl_test_fixture.h"

namespace {

using rvtest::near;

// Makes a UI object at the top level when parent is null, otherwise under it. The layout is
// written after the parenting, so the values passed in are the ones that stand. The object comes
// from createUIObject because its rect is dereferenced without a check.
rv::SceneObject& uiObject(rv::World& world, const char* name, rv::Transform* parent,
                          rv::RectLayout layout) {
    rv::SceneObject& o = world.createUIObject(name);
    if (parent) o.transform().setParent(parent, false);
    *o.transform().rect() = layout;
    return o;
}

// Anchors on opposite corners with no size of its own make the rectangle equal to its parent's. It
// is returned by value, so callers can change single fields, for example to cover just one half.
rv::RectLayout stretch() {
    rv::RectLayout l;
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    l.sizeDelta = {0, 0};
    return l;
}

struct ScreenCase {
    rv::Vec2 screen;
    float scale;  // expected pixels per canvas unit
};

class LayoutTest : public ::testing::TestWithParam<ScreenCase> {};

// Builds a corner badge, a bottom bar and a dot inside the bar, then compares their pixel
// rectangles with the layout numbers times the expected scale. Pixels count from the bottom left,
// with y upwards.
TEST_P(LayoutTest, AnchorsHoldOnEveryScreenShape) {
    const ScreenCase& c = GetParam();
    rv::World world;
    rv::SceneObject& root = uiObject(world, "Canvas", nullptr, stretch());
    rv::Canvas& canvas = root.addComponent<rv::Canvas>();
    // The scale is checked by itself first, so a wrong scale can be told apart from a wrong layout
    // in the failures that follow.
    EXPECT_NEAR(canvas.scaleFor(c.screen), c.scale, 1e-4f);

    rv::RectLayout corner;  // 200 x 100, 20 units in from the top-right corner
    // With anchor and pivot on the same corner, the anchored position is the distance from the
    // screen's corner to the badge's corner; negative values move it inwards.
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    corner.anchoredPosition = {-20, -20};
    corner.sizeDelta = {200, 100};
    rv::SceneObject& badge = uiObject(world, "Badge", &root.transform(), corner);

    rv::RectLayout bar;  // the bottom edge, 20 units in from each side, 80 tall
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.anchoredPosition = {0, 10};
    // Along a stretched axis the size is added to the anchored span: -40 makes the bar 40 units
    // narrower than the screen, and the middle pivot splits that into 20 on each side. On a screen
    // 2560 wide at scale 2 it runs from pixel 40 to 2520.
    bar.sizeDelta = {-40, 80};
    rv::SceneObject& strip = uiObject(world, "Bar", &root.transform(), bar);
    // Only the size is set, so this also relies on the default anchors and pivot being in the
    // middle of the parent.
    rv::RectLayout centred;
    centred.sizeDelta = {50, 50};
    rv::SceneObject& dot = uiObject(world, "Dot", &strip.transform(), centred);

    const float s = c.scale;
    const rv::ScreenRect b = rv::screenRectOf(badge.transform(), c.screen);
    EXPECT_NEAR(b.max.x, c.screen.x - 20 * s, 1e-3f);
    EXPECT_NEAR(b.max.y, c.screen.y - 20 * s, 1e-3f);
    EXPECT_NEAR(b.size().x, 200 * s, 1e-3f);
    EXPECT_NEAR(b.size().y, 100 * s, 1e-3f);

    const rv::ScreenRect r = rv::screenRectOf(strip.transform(), c.screen);
    EXPECT_NEAR(r.min.x, 20 * s, 1e-3f);
    EXPECT_NEAR(r.max.x, c.screen.x - 20 * s, 1e-3f);
    EXPECT_NEAR(r.min.y, 10 * s, 1e-3f);
    EXPECT_NEAR(r.max.y, 90 * s, 1e-3f);

    const rv::ScreenRect d = rv::screenRectOf(dot.transform(), c.screen);
    EXPECT_NEAR((d.min.x + d.max.x) / 2, c.screen.x / 2, 1e-3f);
    // The dot is centred in the bar, not on the screen: the bar runs from 10 to 90 units, so its
    // middle is 50 units up.
    EXPECT_NEAR((d.min.y + d.max.y) / 2, 50 * s, 1e-3f);

    // No tolerance is needed here, as the edge closest to the border, the bar's bottom, is still
    // 10 units inside.
    for (const rv::ScreenRect& each : {b, r, d}) {
        EXPECT_GE(each.min.x, 0);
        EXPECT_GE(each.min.y, 0);
        EXPECT_LE(each.max.x, c.screen.x);
        EXPECT_LE(each.max.y, c.screen.y);
    }
}

// The expected scales are the geometric mean of the width and height ratios to 1280 x 720. The
// upright phone gives sqrt(0.5625 * 1.7778) = 1, the ultra-wide screen sqrt(2 * 1.5) = 1.73205.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{{1280, 720}, 1.0f},
                                           ScreenCase{{720, 1280}, 1.0f},  // an upright phone
                                           ScreenCase{{2560, 1440}, 2.0f},
                                           ScreenCase{{1920, 1080}, 1.5f},
                                           ScreenCase{{2560, 1080}, 1.73205f}));  // ultra-wide

// For this screen the width alone gives 720 / 1280 = 0.5625 and the height alone 1280 / 720 =
// 1.7778. Half way the blend must be geometric, giving 1; a plain average would give about 1.17.
TEST(CanvasTest, MatchingPicksWidthHeightOrABlend) {
    rv::World world;
    rv::Canvas& c = world.createUIObject("Canvas").addComponent<rv::Canvas>();
    const rv::Vec2 phone(720, 1280);
    const std::pair<float, float> cases[] = {{0.0f, 0.5625f}, {1.0f, 1.7778f}, {0.5f, 1.0f}};
    for (const auto& [match, scale] : cases) {
        // The same canvas is changed between cases, so scaleFor has to use the current field and
        // not a scale kept from an earlier call.
        c.matchWidthOrHeight = match;
        EXPECT_NEAR(c.scaleFor(phone), scale, 1e-3f) << match;
    }
}

// Sets the canvas's reference resolution to the view's own size, so one canvas unit is one view
// pixel and the tests can work out sample points directly. The black camera background makes an
// image's opacity readable as its brightness.
class UiDrawTest : public rvtest::GlWorldTest {
  protected:
    UiDrawTest() {
        addCamera(rv::Color::black());
        canvas = &uiObject(world, "Canvas", nullptr, stretch());
        rv::Canvas& c = canvas->addComponent<rv::Canvas>();
        c.referenceResolution = {rvtest::kViewWidth, rvtest::kViewHeight};
    }
    // The root that tests hang their elements on. The constructor sets it, so it is not null in a
    // test body.
    rv::SceneObject* canvas = nullptr;
};

TEST_F(UiDrawTest, GroupOpacityMultipliesDownTheSubtree) {
    // Left half: an image under one half-opaque group; right half: under two of them.
    rv::RectLayout left = stretch(), right = stretch();
    left.anchorMax = {0.5f, 1};
    right.anchorMin = {0.5f, 0};
    rv::SceneObject& outer = uiObject(world, "Outer", &canvas->transform(), stretch());
    outer.addComponent<rv::CanvasGroup>().alpha = 0.5f;
    rv::SceneObject& a = uiObject(world, "A", &outer.transform(), left);
    a.addComponent<rv::Image>().color = {1, 1, 1, 1};
    rv::SceneObject& inner = uiObject(world, "Inner", &outer.transform(), right);
    inner.addComponent<rv::CanvasGroup>().alpha = 0.5f;
    rv::SceneObject& b = uiObject(world, "B", &inner.transform(), stretch());
    b.addComponent<rv::Image>().color = {1, 1, 1, 1};
    draw();
    // White over black shows the product of the opacities: 0.5 * 255 is about 128 on the left, 0.5
    // * 0.5 * 255 about 64 on the right.
    EXPECT_TRUE(near(at(10, 24), {128, 128, 128}));
    EXPECT_TRUE(near(at(54, 24), {64, 64, 64}));

    // A zero at the top hides everything below it; the inner group's own 0.5 cannot bring B back.
    outer.getComponent<rv::CanvasGroup>()->alpha = 0;
    draw();
    EXPECT_TRUE(near(at(10, 24), {0, 0, 0}));
    EXPECT_TRUE(near(at(54, 24), {0, 0, 0}));
}

TEST_F(UiDrawTest, LaterSiblingsCoverEarlierOnesAndTheSceneBelow) {
    // The blue quad is large enough to fill the view, so blue shows wherever no UI element covers
    // it.
    addQuad({0, 0, 0}, 20, unlit({0, 0, 1, 1}));
    rv::RectLayout box = stretch();
    box.anchorMin = {0.25f, 0.25f};
    box.anchorMax = {0.75f, 0.75f};
    uiObject(world, "Red", &canvas->transform(), box).addComponent<rv::Image>().color = {1, 0, 0,
                                                                                         1};
    // Red covers x 16 to 48 and y 12 to 36, and green is an 8 x 8 square in the middle of it, x 28
    // to 36 and y 20 to 28. So the centre is in both, (24, 24) in red alone and (4, 4) in neither.
    rv::RectLayout small;
    small.sizeDelta = {8, 8};
    uiObject(world, "Green", &canvas->transform(), small).addComponent<rv::Image>().color = {0, 1,
                                                                                             0, 1};
    draw();
    EXPECT_TRUE(near(centre(), {0, 255, 0}));
    EXPECT_TRUE(near(at(24, 24), {255, 0, 0}));
    EXPECT_TRUE(near(at(4, 4), {0, 0, 255}));
}

TEST_F(UiDrawTest, ABackdropCanvasIsDrawnBehindTheSceneAndTakesNoPress) {
    // A small quad this time: it covers the centre but leaves the edges of the view free for the
    // backdrop to show.
    addQuad({0, 0, 0}, 4, unlit({0, 0, 1, 1}));
    rv::SceneObject& back = uiObject(world, "Backdrop", nullptr, stretch());
    // Being behind the scene is a setting of a whole canvas, so the backdrop gets a root of its
    // own. The fixture's canvas holds no image here and so cannot answer the hit test in its
    // place.
    back.addComponent<rv::Canvas>().behindScene = true;
    rv::SceneObject& picture = uiObject(world, "Picture", &back.transform(), stretch());
    picture.addComponent<rv::Image>().color = {1, 0, 0, 1};
    draw();
    EXPECT_TRUE(near(centre(), {0, 0, 255})) << "the scene stands in front of the backdrop";
    EXPECT_TRUE(near(at(2, 2), {255, 0, 0})) << "the backdrop fills the rest of the view";
    // The same image on an ordinary canvas covers the scene and takes presses.
    rv::UiEvents& events = world.service<rv::UiEvents>();
    EXPECT_EQ(events.hit({32, 24}), nullptr);
    // Only the flag changes, so the new picture and the new hit both come from it.
    back.getComponent<rv::Canvas>()->behindScene = false;
    draw();
    EXPECT_TRUE(near(centre(), {255, 0, 0}));
    EXPECT_EQ(events.hit({32, 24}), picture.getComponent<rv::Image>());
}

struct CoverCase {
    const char* name;
    int width, height;          // of the picture, in cells of one colour each
    rv::Vec2 left, right;       // view pixels expected to show the first and last cells that show
    int firstShown, lastShown;  // cell indexes, counted along the cut axis
};

class CoverTest : public UiDrawTest, public ::testing::WithParamInterface<CoverCase> {};

// Runs once for a picture cut at its sides and once for one cut at top and bottom. The greys near
// two opposite edges of the view tell which cells survived, and so whether the cut was even.
TEST_P(CoverTest, APictureCoveringTheScreenKeepsItsShapeAndLosesItsEdgesEvenly) {
    // A picture of cells, each a grey of its own index along the axis that is cut.
    const CoverCase& c = GetParam();
    const bool wide = c.width > c.height;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // A step of 40 keeps neighbouring cells well apart in brightness. It fits a byte up to
            // index 6, which gives 240; with an eighth cell, 280 would wrap round to 24.
            const auto v = static_cast<uint8_t>(40 * (wide ? x : y));
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    auto texture = std::make_shared<rv::Texture>(c.width, c.height, std::move(rgba));
    // Smoothing would mix the greys of neighbouring cells, and a sample would no longer name a
    // single cell.
    texture->smooth = false;
    rv::Image& image =
        uiObject(world, "Picture", &canvas->transform(), stretch()).addComponent<rv::Image>();
    image.texture = texture;
    image.cover = true;
    draw();
    // The wide picture keeps 6 * 2/9 = 1.33 cells, from 2.33 to 3.67, and the tall one 6 * 1/8 =
    // 0.75 rows, from 2.63 to 3.38. Points close to the view's edges therefore land in cell 2 and
    // cell 3.
    const rv::Vec2 l = c.left, r = c.right;
    const int first = 40 * c.firstShown, last = 40 * c.lastShown;
    EXPECT_TRUE(near(at(static_cast<int>(l.x), static_cast<int>(l.y)), {first, first, first}))
        << c.name;
    EXPECT_TRUE(near(at(static_cast<int>(r.x), static_cast<int>(r.y)), {last, last, last}))
        << c.name;
    // Stretched, the same picture would show its outer cells at those edges.
    image.cover = false;
    // Without cover all six cells fit the view, so the first sample point falls in cell 0, whose
    // grey is 40 * 0 = 0.
    draw();
    EXPECT_TRUE(near(at(static_cast<int>(l.x), static_cast<int>(l.y)), {0, 0, 0})) << c.name;
}

// The view is 64 x 48 (4:3). A 6 x 1 picture shows the middle 2/9 of its width: parts of its
// cells 2 and 3 only. A 1 x 6 picture shows the middle 1/8 of its height: parts of its rows 2
// (above) and 3 (below), counted from the top.
INSTANTIATE_TEST_SUITE_P(Shapes, CoverTest,
                         ::testing::Values(CoverCase{"wide picture", 6, 1, {1, 24}, {62, 24}, 2, 3},
                                           CoverCase{
                                               "tall picture", 1, 6, {32, 46}, {32, 1}, 2, 3}),
                         [](const ::testing::TestParamInfo<CoverCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "wide picture" becomes "wide_picture". The
                             // names must also stay different from each other after this.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

/// Counts calls of its method "Hit".
class HitCounter : public rv::Component {
  public:
    HitCounter() {
        // The method is exposed by name because the button finds it through a string. The lambda
        // keeps this, so the component must stay at its address for as long as it can be called.
        exposeMethod("Hit", [this] { ++hits; });
    }
    int hits = 0;
};

// One scripted gesture and the number of calls it should cause. Each script line holds a frame
// number, an event and a position.
struct PressCase {
    const char* name;
    const char* script;  // the pointer's events, in view pixels from the bottom left
    bool groupInteractable;
    int expectedHits;
};

class ButtonTest : public rvtest::GlWorldTest, public ::testing::WithParamInterface<PressCase> {};

// Covers the whole path from scene text to method call: the scene is built from JSON, the script
// feeds the pointer, and stepping the world lets the button react.
TEST_P(ButtonTest, APressAndReleaseOverItCallsTheBoundMethod) {
    const PressCase& c = GetParam();
    // The body runs once per case, but the registry is global to the process, so a static
    // initialiser registers the types a single time. It has to come before the scene is built,
    // which refers to the types by name.
    static bool registered = [] {
        rv::registerRenderTypes(rv::TypeRegistry::global());
        rv::registerUiTypes(rv::TypeRegistry::global());
        rv::TypeRegistry::global().component<HitCounter>("HitCounter");
        return true;
    }();
    (void)registered;
    // The binding as a scene file writes it: the target's path, the method, the component type.
    std::vector<rv::ContentProblem> problems;
    rv::SceneBuilder builder(world, rv::Assets::of(world), "buttons.json", problems);
    // The reference resolution equals the view, so the button covers x 8 to 32 and y 8 to 24 in
    // view pixels. The scripts' (20, 16), (10, 10) and (30, 22) are on it, (50, 40) is not.
    builder.buildScene(rv::Json::parse(R"({"objects": [
        {"name": "Scorer", "components": [{"type": "HitCounter"}]},
        {"name": "Canvas", "ui": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
         "components": [{"type": "Canvas", "referenceResolution": [64, 48]},
                        {"type": "CanvasGroup"}],
         "children": [
            {"name": "Button", "ui": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                      "anchoredPosition": [8, 8], "sizeDelta": [24, 16]},
             "components": [{"type": "Image", "color": [1, 1, 1, 1]},
                            {"type": "Button", "target": "Scorer", "method": "Hit",
                             "component": "HitCounter"}]}]}]})"),
                       world.activeScene());
    builder.resolve();
    // Checked after both building and resolving, so a complaint from either step stops the test
    // before the lookups below dereference their results.
    ASSERT_TRUE(problems.empty()) << problems[0].text();
    world.find("Canvas")->getComponent<rv::CanvasGroup>()->interactable = c.groupInteractable;
    world.input().setScreenSize({rvtest::kViewWidth, rvtest::kViewHeight});

    std::string error;
    auto script = rv::InputScript::parse(c.script, error);
    ASSERT_TRUE(script) << error;
    // Frames count from 1, as in the scripts. Each frame's events go in before its step, and one
    // more frame runs after the last event, so a reaction that comes a step later is still
    // counted.
    for (long f = 1; f <= script->lastFrame() + 1; ++f) {
        script->apply(f, world.input());
        world.step(1.0f / 60);
    }
    EXPECT_EQ(world.find("Scorer")->getComponent<HitCounter>()->hits, c.expectedHits) << c.name;
}

// A click needs both ends of the gesture on the button: pressing outside and releasing over it
// gives nothing, nor does pressing on it and sliding off. The last case repeats the plain tap with
// only the group switched off.
INSTANTIATE_TEST_SUITE_P(
    Presses, ButtonTest,
    ::testing::Values(
        PressCase{"tap", "1 down 20 16\n3 up 20 16\n", true, 1},
        PressCase{"two taps", "1 down 10 10\n2 up 10 10\n4 down 30 22\n5 up 30 22\n", true, 2},
        PressCase{"press outside", "1 down 50 40\n2 up 20 16\n", true, 0},
        PressCase{"slide off before release", "1 down 20 16\n2 move 50 40\n3 up 50 40\n", true, 0},
        PressCase{"group not interactable", "1 down 20 16\n3 up 20 16\n", false, 0}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(UiDrawTest, AButtonWithAMissingMethodWarnsAndCallsNothing) {
    rv::SceneObject& target = world.createObject("Target");
    target.addComponent<HitCounter>();
    rv::SceneObject& o = uiObject(world, "Button", &canvas->transform(), stretch());
    rv::Button& b = o.addComponent<rv::Button>();
    // The binding is made by hand here: the target exists and has a HitCounter, but that exposes
    // only "Hit", so just the method lookup can fail.
    b.target.reset(&target);
    b.method = "Miss";
    int clicks = 0;
    b.onClick.subscribe([&] { ++clicks; });
    // Emptied first, so the warning found below must come from this click.
    rv::Log::clear();
    // The false return reports that the bound method was not called. It does not mean the click
    // was lost, as the subscriber still runs.
    EXPECT_FALSE(b.click());
    EXPECT_TRUE(rv::Log::contains("Miss"));
    EXPECT_EQ(target.getComponent<HitCounter>()->hits, 0);
    EXPECT_EQ(clicks, 1) << "code that subscribed still hears the click";
}

}  // namespace
