// The bundled drag scene played headless from recorded pointer events: a drag moves the point it
// grabbed, and only that one.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "ground/touch_control.h"
#include "platform/app/input_script.h"
#include "platform/assets/build_list.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_manager.h"

namespace {

// One scene, read from the bundled content.
struct OneScene : rv::SceneSource {
    std::string scenePath;
    int count() const override { return 1; }
    std::string name(int) const override { return "DragTest"; }
    std::string path(int) const override { return scenePath; }
    void build(rv::World& w, rv::Scene& s, int) override {
        std::vector<rv::ContentProblem> problems;
        rv::BuildListSource::buildInto(w, s, scenePath, problems);
        for (const auto& p : problems)
            ADD_FAILURE() << p.text();
    }
};

TEST(DragScene, ARecordedDragReshapesTheGround) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    rv::World world;
    rv::Assets::of(world).setRoot(RIVULET_SOURCE_ASSETS);
    auto source = std::make_shared<OneScene>();
    source->scenePath = "Scenes/DragTest";
    world.scenes().setSource(source);
    ASSERT_TRUE(world.scenes().loadNow(0));
    world.step(1.0f / 60.0f);

    rv::SceneObject* touchObject = world.find("TouchControl");
    ASSERT_NE(touchObject, nullptr);
    TouchControl& touch = *touchObject->getComponent<TouchControl>();
    ASSERT_EQ(touch.allSplines.size(), 3u);
    ASSERT_EQ(touch.allSplinePoints->size(), 12u);

    // Press on point 2 of spline B (global 6, at (-1, 0)), drag it down by 2, release.
    rv::Camera* camera = rv::Camera::main(world);
    const rv::Vec2 screen = world.input().screenSize();
    auto pixel = [&](float x, float y) {
        const rv::Vec3 s = camera->worldToScreenPoint({x, y, -1}, screen);
        return std::to_string(s.x) + " " + std::to_string(s.y);
    };
    std::string error;
    const auto script = rv::InputScript::parse(
        "2 down " + pixel(-1, 0) + "\n3 move " + pixel(-1, -2) + "\n90 up " + pixel(-1, -2) + "\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto before = *touch.allSplinePoints;
    for (long frame = 2; frame <= 100; ++frame) {
        script->apply(frame, world.input());
        world.step(1.0f / 60.0f);
    }
    const auto& after = *touch.allSplinePoints;
    EXPECT_NEAR(after[6].position.x, -1.0f, 1e-2f);
    EXPECT_NEAR(after[6].position.y, -2.0f, 1e-2f);
    for (size_t i = 0; i < after.size(); ++i) {
        if (i != 6) {
            EXPECT_EQ(after[i].position, before[i].position) << "point " << i;
        }
    }
    // Point 0 is immovable: a press on it selects nothing.
    EXPECT_EQ(touch.NearestPointIndex(), -1);
}

}  // namespace
