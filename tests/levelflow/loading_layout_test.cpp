// The loading scene lays out on every screen shape: the title, the tagline and the bar stand
// apart from each other and above the hill, on an upright phone as on a wide monitor.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_types.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/text/label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace {

TEST(LoadingLayout, TitleTaglineAndBarStandApartAndAboveTheHill) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    const rv::Vec2 screens[] = {{390, 910},  {390, 844}, {768, 1024}, {800, 800},
                                {1280, 720}, {844, 390}, {1260, 540}};
    for (rv::Vec2 size : screens) {
        const std::string name = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        rv::Options options;
        options.headless = true;
        options.assetDir = RIVULET_SOURCE_ASSETS;
        options.scene = "Scenes/Loading";
        options.width = static_cast<int>(size.x);
        options.height = static_cast<int>(size.y);
        const auto data = std::filesystem::temp_directory_path() / "rivulet-loading-layout";
        // Emptied for each size, so that no run starts from data an earlier one saved.
        std::filesystem::remove_all(data);
        options.dataDir = data.string();
        rv::Session session;
        std::string error;
        ASSERT_TRUE(session.start(options, error)) << error;
        rv::World& world = session.world();
        // The size is set before the step, so that the frame measured below has run at the size
        // under test.
        world.input().setScreenSize(size);
        session.step(1.0f / 60.0f);
        rv::Transform* canvas = world.find("Canvas") ? &world.find("Canvas")->transform() : nullptr;
        rv::SceneObject* hill = world.find("Hill");
        rv::Camera* camera = rv::Camera::main(world);
        ASSERT_TRUE(canvas && hill && camera) << name;
        // Font sizes are in canvas units and the rectangles in screen pixels; this factor converts
        // the one to the other.
        const float scale = canvas->object().getComponent<rv::Canvas>()->scaleFor(size);
        // Each text's letters: a band of the font's height about its rectangle's middle.
        auto band = [&](const char* path) {
            rv::Transform* t = canvas->find(path);
            EXPECT_NE(t, nullptr) << path;
            // EXPECT_NE does not stop the lambda, so the null case has to leave here before the
            // pointer is used.
            if (!t) return std::pair<float, float>{0, 0};
            const rv::ScreenRect r = rv::screenRectOf(*t, size);
            const float mid = (r.min.y + r.max.y) * 0.5f;
            const rv::Label* label = t->object().getComponent<rv::Label>();
            // With a font size of 60, a scale of 0.5 and a middle at 400, half is 15 and the band
            // runs from 385 to 415. The bar has no letters to measure, so an object without a
            // label counts with its full rectangle.
            const float half = label ? 0.5f * label->fontSize * scale : 0.5f * (r.max.y - r.min.y);
            return std::pair<float, float>{mid - half, mid + half};
        };
        const auto title = band("Title"), tagline = band("Tagline"), bar = band("Bar");
        // The top is half the scaled height above the centre: a centre at y = -3 with a scale of 4
        // gives -1. This holds for a shape one unit high and not rotated.
        const rv::Vec3 top =
            hill->transform().position() + rv::Vec3(0, 0.5f * hill->transform().localScale().y, 0);
        const float hillTop = camera->worldToScreenPoint(top, size).y;
        // Screen y grows upwards and a band is {lower edge, upper edge}, so an item clears the one
        // below it when its first is greater than the other's second.
        EXPECT_GT(title.first, tagline.second) << name << ": the title clears the tagline";
        EXPECT_GT(tagline.first, bar.second) << name << ": the tagline clears the bar";
        EXPECT_GT(bar.first, hillTop) << name << ": the bar clears the hill";
        EXPECT_LT(title.second, size.y) << name;
        std::filesystem::remove_all(data);
    }
}

}  // namespace
