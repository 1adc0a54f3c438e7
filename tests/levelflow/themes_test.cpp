// Themes applied to a level: the background image, the shared ground material and the ground
// mesh's own copy; random draws; indices outside the list.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "levelflow/themes.h"
#include "levelflow/themes_handler.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace {

// Theme i puts k = (i + 1) / 10 into a different channel of each colour: theme 2 has 0.3 in the
// red of the background, the green of the ground and the blue of the emission. A mixed-up field or
// a wrong index therefore shows as a wrong colour.
std::shared_ptr<ThemesSO> themeList(int n) {
    auto list = std::make_shared<ThemesSO>();
    for (int i = 0; i < n; ++i) {
        Themes t;
        const float k = static_cast<float>(i + 1) / 10.0f;
        t.bgTexture = "Textures/Bg" + std::to_string(i);
        t.bgColor = {k, 0.5f, 0.5f, 1};
        t.groundColor = {0.5f, k, 0.5f, 1};
        t.groundEmissionColor = {0.5f, 0.5f, k, 1};
        list->themes.push_back(t);
    }
    return list;
}

struct ThemeFixture {
    rv::World world;
    std::shared_ptr<rv::Material> ground = std::make_shared<rv::Material>();
    rv::MeshRenderer* mesh = nullptr;
    rv::Image* bg = nullptr;
    // Differs from each colour themeList makes, because those have 0.5 in two channels.
    const rv::Color untouched{0.9f, 0.9f, 0.9f, 1};

    ThemeFixture() {
        rv::Log::setEcho(false);
        rv::Log::clear();
        // Set before the mesh makes its own copy, so that the copy starts out with the untouched
        // colour too.
        ground->setColor(untouched);
        mesh = &world.createObject("Ground").addComponent<rv::MeshRenderer>();
        mesh->setSharedMaterial(ground);
        // The mesh's own copy exists before the theme: a change of the shared one misses it.
        mesh->material();
        bg = &world.createUIObject("Background").addComponent<rv::Image>();
    }
    // The fields are filled inside the batch and the step comes after it, so the handler works on
    // a complete set. A random draw replaces `index`, which callers can read from the returned
    // handler.
    ThemesHandler& handler(std::shared_ptr<ThemesSO> list, int index, bool random) {
        world.beginBatch();
        ThemesHandler& h = world.createObject("Themes").addComponent<ThemesHandler>();
        h.themes = std::move(list);
        h.bgImage.reset(bg);
        h.groundMaterial = ground;
        h.groundMesh.reset(mesh);
        h.index = index;
        h.randomTheme = random;
        world.endBatch();
        world.step(1.0f / 60.0f);
        return h;
    }
};

TEST(ThemesTest, ATheme2ReachesTheImageTheSharedMaterialAndTheMeshOwnCopy) {
    ThemeFixture f;
    const auto list = themeList(4);
    f.handler(list, 2, false);
    const Themes& t = list->themes[2];
    EXPECT_EQ(f.bg->sprite, t.bgTexture);
    EXPECT_EQ(f.bg->color, t.bgColor);
    // Declared const so that both entries of the braced list below have the same pointer type,
    // which the loop needs to deduce it.
    const rv::Material* shared = f.ground.get();
    for (const rv::Material* m : {shared, f.mesh->drawnMaterial()}) {
        EXPECT_EQ(m->color(), t.groundColor);
        EXPECT_EQ(m->getColor("_EmissionColor"), t.groundEmissionColor);
    }
    // Without this the loop could have checked one material twice.
    EXPECT_NE(f.mesh->drawnMaterial(), f.ground.get());
}

TEST(ThemesTest, RandomDrawsReachEveryThemeAndOnlyThem) {
    ThemeFixture f;
    const auto list = themeList(4);
    std::set<int> drawn;
    // If the draws are even, the chance that 200 of them miss a given theme out of four is 0.75 to
    // the power 200, about 1 in 10^25, so the test does not depend on luck.
    for (int i = 0; i < 200; ++i)
        drawn.insert(f.handler(list, 0, true).index);
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));

    // Index 5 is outside a list of one, but a random draw overwrites it, so 0 is the only possible
    // result.
    ThemesHandler& single = f.handler(themeList(1), 5, true);
    EXPECT_EQ(single.index, 0);
    EXPECT_EQ(f.ground->color(), single.themes->themes[0].groundColor);
}

TEST(ThemesTest, AnIndexOutsideTheListIsAWarningAndAppliesNothing) {
    struct Case {
        int themes, index;
        bool random;
        const char* warning;
    };
    // Index 4 is the first one past a list of four. The last row asks for a random theme from an
    // empty list: there is nothing to draw, so the index stays 0 and gets the same warning as a
    // fixed one.
    const Case cases[] = {
        {4, 4, false, "theme index 4 is outside the theme list (4 themes)"},
        {4, -1, false, "theme index -1 is outside the theme list (4 themes)"},
        {0, 0, false, "theme index 0 is outside the theme list (0 themes)"},
        {0, 0, true, "theme index 0 is outside the theme list (0 themes)"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case clears the log and brings back the untouched colours.
        ThemeFixture f;
        f.handler(themeList(c.themes), c.index, c.random);
        EXPECT_TRUE(rv::Log::has(rv::LogLevel::Warning, std::string("Themes (ThemesHandler): ") +
                                                            c.warning + "; no theme is applied"))
            << c.warning;
        EXPECT_EQ(f.ground->color(), f.untouched);
        EXPECT_EQ(f.mesh->drawnMaterial()->color(), f.untouched);
        EXPECT_TRUE(f.bg->sprite.empty());
    }
}

}  // namespace
