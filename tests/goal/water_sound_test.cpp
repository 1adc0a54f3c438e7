// The water's sound, from the fluid's own state: the pour's loop follows the water coming out and
// moving and ends once it rests; a burst of water landing on something solid splashes once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_types.h"
#include "goal/fluid_setup.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/physics/collider.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace {

// Water in a basin: a floor at y = 0 between two walls 3.6 apart, a nozzle above it (off until
// asked).
struct Basin {
    rv::World world;
    std::shared_ptr<rv::FluidBlueprint> blueprint = std::make_shared<rv::FluidBlueprint>();
    rv::FluidEmitter* emitter = nullptr;
    WaterCollision* water = nullptr;

    Basin() {
        rv::Log::setEcho(false);
        rv::Log::clear();
        Game::RegisterTypes(rv::TypeRegistry::global());
        blueprint->particleCount = 240;
        rv::SceneObject& w = world.createObject("Water");
        w.addComponent<rv::FluidSolver>();
        w.addComponent<rv::FluidUpdater>();
        water = &w.addComponent<WaterCollision>();
        rv::SceneObject& nozzle = world.createObject("Nozzle");
        nozzle.transform().setParent(&w.transform());
        nozzle.transform().setPosition({0, 3, 0});
        nozzle.transform().setRotation(rv::quatFromEulerDegrees({0, 0, -90}));  // pours down
        emitter = &nozzle.addComponent<rv::FluidEmitter>();
        emitter->blueprint = blueprint;
        emitter->width = 0.6f;
        emitter->emitting = false;
        // The walls overlap the floor: water finds its way down a seam where two faces only meet.
        wall({0, -0.5f, 0}, {5, 1, 1});
        wall({-2.3f, 1, 0}, {1, 4, 1});
        wall({2.3f, 1, 0}, {1, 4, 1});
        world.step(0.02f);
    }
    void wall(rv::Vec3 at, rv::Vec3 size) {
        rv::SceneObject& o = world.createObject("Wall");
        o.transform().setPosition(at);
        o.addComponent<rv::BoxCollider>().size = size;
        o.addComponent<rv::FluidCollider>();
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 50); ++i)
            world.step(0.02f);
    }
    /// The sound lines logged so far, and the frame of each.
    std::vector<std::pair<long, std::string>> sounds() const {
        std::vector<std::pair<long, std::string>> out;
        for (const rv::LogLine& l : rv::Log::lines())
            if (l.text.rfind("Sound: ", 0) == 0) out.emplace_back(l.frame, l.text.substr(7));
        return out;
    }
    /// Lines that begin with `prefix` ("land" for every splash), or that are `exactly` it.
    int count(const std::string& prefix, bool exactly = false) const {
        int n = 0;
        for (const auto& [frame, text] : sounds())
            n += exactly ? text == prefix : text.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST(WaterSound, ABurstOfFallingWaterSplashesOnceWhenItLands) {
    Basin b;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            b.emitter->spawnParticle({-0.3f + 0.1f * x, 2.0f + 0.1f * y});
    b.seconds(0.3f);
    EXPECT_EQ(b.count("land"), 0) << "it splashed in the air";
    b.seconds(1.5f);
    EXPECT_EQ(b.count("land"), 1);
}

TEST(WaterSound, ThePourFollowsTheWaterAndEndsOnceItRests) {
    Basin b;
    b.seconds(0.5f);
    EXPECT_EQ(b.count("pour"), 0) << "no water, no sound";
    b.emitter->emitting = true;
    b.seconds(1.0f);
    const float pouring = b.water->sound().pourGain();
    EXPECT_EQ(b.count("pour loop", true), 1);
    EXPECT_GT(pouring, 0.2f);
    b.emitter->emitting = false;
    b.seconds(6.0f);
    EXPECT_EQ(b.count("pour loop ends"), 1)
        << "the water never came to rest: gain " << b.water->sound().pourGain();
    EXPECT_LT(b.water->sound().pourGain(), 0.02f);
    // And it starts again when the water does.
    b.emitter->emitting = true;
    b.seconds(0.5f);
    EXPECT_EQ(b.count("pour loop", true), 2);
}

}  // namespace
