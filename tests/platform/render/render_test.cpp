// The renderer as a player sees it: colours where the scene puts them, opaque and blended
// order, material copies, pictures from files, and how many draw calls a busy scene costs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/assets.h"
#include "platform/assets/scene_builder.h"
#include "platform/base/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/texture_library.h"
#include "support/gl_test_fixture.h"

namespace {

using rvtest::near;
using rvtest::Rgba;

// Builds small scenes in the fixture's world, draws them and reads single pixels back, using the
// renderer's counters where the cost of a frame matters. Pixels and counters describe the last
// draw(), so each change to a scene is followed by another draw() before it is checked. Most
// scenes are made directly in code; the last test goes through asset files and the scene builder
// to reach the same renderer. Colours are compared with a tolerance, as blending and rounding can
// shift them slightly.
class RenderTest : public rvtest::GlWorldTest {};

TEST_F(RenderTest, ColoursLandWhereTheSceneIsSeen) {
    addCamera({0, 0, 1, 1});
    addQuad({-3.5f, 0, 0}, 3, unlit({1, 0, 0, 1}));
    addQuad({3.5f, 0, 0}, 3, unlit({0, 1, 0, 1}));
    draw();
    // +x shows to the right of the screen.
    EXPECT_TRUE(near(at(17, 24), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(46, 24), {0, 255, 0, 255}));
    // The middle lies in the gap between the two quads and the next point in a corner outside
    // both, so each shows the camera's blue background.
    EXPECT_TRUE(near(centre(), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(2, 45), {0, 0, 255, 255}));
}

TEST_F(RenderTest, WithoutACameraOnlyTheClearIsDrawn) {
    addQuad({0, 0, 0}, 3, unlit({1, 0, 0, 1}));
    draw();
    // The quad exists but is not counted as drawn, and the centre only has to be something other
    // than its red; the clear colour itself is left open.
    EXPECT_EQ(renderer.stats().meshes, 0);
    EXPECT_FALSE(near(centre(), {255, 0, 0, 255}));
}

// One pair of overlapping quads and the colour expected where they overlap. The near quad stands
// at z = 0 and the far one at z = 2; the cases use queue 2000 for opaque colours and 3000 for
// half-transparent ones.
struct OrderCase {
    const char* name;
    rv::Color nearColor;
    int nearQueue;
    rv::Color farColor;
    int farQueue;
    // Each pairing is listed with both values, so a result that depended on creation order would
    // fail one of the two.
    bool nearFirst;  // creation order
    Rgba expected;
};

class DrawOrderTest : public rvtest::GlWorldTest,
                      public ::testing::WithParamInterface<OrderCase> {};

// For two blended quads over black, the far red gives (128, 0, 0), then the near green at half
// strength gives (64, 128, 0). Drawn the other way round the result would be (128, 64, 0), well
// outside the tolerance of 6.
TEST_P(DrawOrderTest, OpaqueFirstThenBlendedBackToFront) {
    const OrderCase& c = GetParam();
    addCamera(rv::Color::black());
    auto addNear = [&] { addQuad({0, 0, 0}, 3, unlit(c.nearColor, c.nearQueue)); };
    auto addFar = [&] { addQuad({0, 0, 2}, 3, unlit(c.farColor, c.farQueue)); };
    if (c.nearFirst) {
        addNear();
        addFar();
    } else {
        addFar();
        addNear();
    }
    draw();
    EXPECT_TRUE(near(centre(), c.expected, 6)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrderTest,
    ::testing::Values(
        // Half-transparent blue in front of opaque red: an even mix, whatever was made first.
        OrderCase{
            "blend over opaque", {0, 0, 1, 0.5f}, 3000, {1, 0, 0, 1}, 2000, true, {128, 0, 128}},
        OrderCase{"blend over opaque, made after",
                  {0, 0, 1, 0.5f},
                  3000,
                  {1, 0, 0, 1},
                  2000,
                  false,
                  {128, 0, 128}},
        // Two blended quads: the far one first, so the near one's colour dominates.
        OrderCase{"blended back to front",
                  {0, 1, 0, 0.5f},
                  3000,
                  {1, 0, 0, 0.5f},
                  3000,
                  true,
                  {64, 128, 0}},
        OrderCase{"blended back to front, made far first",
                  {0, 1, 0, 0.5f},
                  3000,
                  {1, 0, 0, 0.5f},
                  3000,
                  false,
                  {64, 128, 0}},
        // Opaque: the nearer hides the farther, even when the farther is drawn later.
        OrderCase{"opaque depth", {1, 0, 0, 1}, 2000, {0, 1, 0, 1}, 2000, true, {255, 0, 0}},
        OrderCase{"opaque depth, made far first",
                  {1, 0, 0, 1},
                  2000,
                  {0, 1, 0, 1},
                  2000,
                  false,
                  {255, 0, 0}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "opaque
        // depth, made far first" becomes "opaque_depth__made_far_first". Names must stay distinct
        // after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RenderTest, ARenderersOwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    addCamera(rv::Color::black());
    auto shared = unlit({1, 0, 0, 1});
    rv::MeshRenderer& left = addQuad({-3.5f, 0, 0}, 3, shared);
    rv::MeshRenderer& right = addQuad({3.5f, 0, 0}, 3, shared);

    // Asking for material() is what gives the left renderer its own copy; the right one never
    // asks, so it goes on drawing with the shared material.
    rv::Material& own = left.material();
    EXPECT_EQ(&own, &left.material()) << "the copy is made once";
    EXPECT_NE(&own, shared.get());
    own.setColor({0, 1, 0, 1});
    draw();

    EXPECT_TRUE(near(at(17, 24), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(46, 24), {255, 0, 0, 255}));
    EXPECT_EQ(shared->color(), rv::Color(1, 0, 0, 1));
    // sharedMaterial() still reports the original after the copy is made, so it does not tell what
    // the left renderer draws with.
    EXPECT_EQ(left.sharedMaterial(), shared);
    EXPECT_EQ(right.drawnMaterial(), shared.get());

    // Changing the shared material reaches every renderer still using it.
    shared->setColor({0, 0, 1, 1});
    draw();
    EXPECT_TRUE(near(at(46, 24), {0, 0, 255, 255}));
    // The left quad stays green: its copy was taken earlier and does not follow later changes to
    // the original.
    EXPECT_TRUE(near(at(17, 24), {0, 255, 0, 255}));
}

TEST_F(RenderTest, ManyThingsOfOneKindCostOneDrawCall) {
    addCamera(rv::Color::black());
    // All 300 quads use this one material object, and the sprites below share one texture in the
    // same way; the single call for each group rests on that sharing.
    auto m = unlit({1, 1, 1, 1});
    for (int i = 0; i < 300; ++i)
        addQuad({(i % 20) * 0.3f - 3, (i / 20) * 0.3f - 2, 0}, 0.2f, m);
    auto dot = rv::Texture::disc(8);
    for (int i = 0; i < 500; ++i) {
        rv::SceneObject& o = world.createObject("Sprite");
        // Twenty-five columns and twenty rows, 0.2 apart with sprites 0.1 wide, so the sprites do
        // not overlap.
        o.transform().setPosition({(i % 25) * 0.2f - 2.5f, (i / 25) * 0.2f - 2, 1});
        auto& s = o.addComponent<rv::SpriteRenderer>();
        s.texture = dot;
        s.size = {0.1f, 0.1f};
    }
    draw();
    EXPECT_EQ(renderer.stats().meshes, 300);
    EXPECT_EQ(renderer.stats().quads, 500);
    EXPECT_EQ(renderer.stats().drawCalls, 2) << "one instanced call, one batch";
}

TEST_F(RenderTest, SpritesLinesAndParticlesShowWhileEnabled) {
    addCamera(rv::Color::black());
    rv::SceneObject& so = world.createObject("Sprite");
    auto& sprite = so.addComponent<rv::SpriteRenderer>();
    // No texture is set, so the sprite shows its plain colour, and a green of 0.5 reads back as
    // 128.
    sprite.size = {2, 2};
    sprite.color = {1, 0.5f, 0, 1};
    rv::SceneObject& lo = world.createObject("Line");
    auto& line = lo.addComponent<rv::LineRenderer>();
    line.positions = {{-6, -4, 0}, {6, -4, 0}};
    line.width = 0.6f;
    line.color = {0, 1, 1, 1};
    draw();
    EXPECT_TRUE(near(centre(), {255, 128, 0, 255}));
    // The line at y = -4 is found on row 7, below the centre: rows count upwards from the bottom
    // of the view.
    EXPECT_TRUE(near(at(32, 7), {0, 255, 255, 255}));

    // Two different ways to hide something: the sprite's component is disabled, while the line's
    // whole object is made inactive.
    sprite.setEnabled(false);
    lo.setActive(false);
    draw();
    EXPECT_TRUE(near(centre(), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(32, 7), {0, 0, 0, 255}));

    rv::SceneObject& po = world.createObject("Confetti");
    auto& fx = po.addComponent<rv::ParticleEffect>();
    fx.count = 40;
    fx.colors = {{1, 1, 0, 1}};
    fx.size = 0.5f;
    fx.play();
    // No world step runs in this test, so the burst is moved on by hand to spread the pieces out
    // before drawing.
    fx.advance(0.3f);
    draw();
    // Exactly the 40 pieces: the hidden sprite and line must add nothing to the count.
    EXPECT_EQ(renderer.stats().quads, 40);
    // Counts yellowish pixels. The background is black and the other shapes are hidden, so only
    // confetti can supply them.
    int lit = 0;
    for (int y = 0; y < rvtest::kViewHeight; ++y)
        for (int x = 0; x < rvtest::kViewWidth; ++x)
            if (at(x, y).r > 100 && at(x, y).g > 100 && at(x, y).b < 60) ++lit;
    EXPECT_GT(lit, 5);
}

namespace fs = std::filesystem;

TEST_F(RenderTest, MaterialsAndPicturesComeFromAssetFiles) {
    const fs::path root = fs::temp_directory_path() / "rivulet-render-assets";
    fs::remove_all(root);
    fs::create_directories(root / "Materials");
    fs::create_directories(root / "Textures");
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i)
        px.insert(px.end(), {200, 100, 50, 255});
    ASSERT_TRUE(rv::writePng((root / "Textures/Brick.png").string(), 4, 4, px));
    std::ofstream(root / "Materials/Brick.json") << R"({"type": "Material", "shader": "Unlit",
        "properties": {"_Color": [0.5, 1, 1, 1], "_MainTex": "Textures/Brick"}})";
    // The files below refer to types by name, such as "Material" and "MeshRenderer", so the types
    // are registered before anything is loaded.
    rv::registerRenderTypes(rv::TypeRegistry::global());
    rv::Assets& assets = rv::Assets::of(world);
    assets.setRoot(root);

    addCamera(rv::Color::black());
    std::vector<rv::ContentProblem> problems;
    rv::SceneBuilder builder(world, assets, "test.json", problems);
    builder.buildScene(rv::Json::parse(R"({"objects": [
        {"name": "Wall", "scale": [6, 6, 1], "components": [
            {"type": "MeshRenderer", "shape": "Quad", "material": "Materials/Brick"}]}]})"),
                       world.activeScene());
    // Problems are checked only after resolve(), so that those found in either step are seen.
    builder.resolve();
    ASSERT_TRUE(problems.empty()) << problems[0].text();
    draw();
    // The picture's colour is multiplied by the material's: red 200 x 0.5 = 100, while green and
    // blue are multiplied by 1 and stay 100 and 50.
    EXPECT_TRUE(near(centre(), {100, 100, 50, 255}));

    auto* r = world.find("Wall")->getComponent<rv::MeshRenderer>();
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->texturePath("_MainTex"), "Textures/Brick");
    EXPECT_EQ(r->sharedMaterial(), assets.load<rv::Material>("Materials/Brick"))
        << "shared by path";

    // A picture outside the asset folder is refused with a warning, not read.
    rv::Log::clear();
    // The log was cleared just before, so the warning found next must come from this request.
    EXPECT_EQ(rv::TextureLibrary::of(world).get("../outside"), nullptr);
    EXPECT_TRUE(rv::Log::contains("../outside"));
    fs::remove_all(root);
}

}  // namespace
