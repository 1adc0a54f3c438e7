// The confetti burst: how many pieces, where they go, and that they end.
#include <gtest/gtest.h>

#include "platform/render/particle_effect.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

// Throws bursts of confetti and reads the pieces back as plain data, with nothing drawn. Two tests
// move time by hand through advance(); the last lets world.step() do it, which is where the time
// scale comes in. A burst has to be started first, by play(), by the exposed name "Play" or by
// playOnStart.
TEST(ParticleEffectTest, ABurstRisesFallsFadesAndEnds) {
    rv::World world;
    rv::SceneObject& o = world.createObject("Confetti");
    auto& fx = o.addComponent<rv::ParticleEffect>();
    fx.count = 50;
    fx.lifetime = 2.0f;
    fx.spreadDegrees = 30;
    EXPECT_TRUE(fx.invokeMethod("Play"));
    ASSERT_EQ(fx.aliveCount(), 50);

    fx.advance(0.1f);
    for (const auto& p : fx.pieces())
        EXPECT_GT(p.position.y, 0.0f) << "thrown upwards, within the spread";
    // Fifteen more steps bring the age to 1.6 s, late enough to fall but short of the 2 s
    // lifetime; the 0.5 s after that passes it.
    for (int i = 0; i < 15; ++i)
        fx.advance(0.1f);
    float meanY = 0;
    for (const auto& p : fx.pieces())
        meanY += p.position.y / fx.aliveCount();
    EXPECT_LT(meanY, 0.0f) << "gravity brings them down";
    fx.advance(0.5f);
    EXPECT_EQ(fx.aliveCount(), 0);
}

TEST(ParticleEffectTest, TheSameSeedThrowsTheSameBurst) {
    rv::World world;
    auto make = [&](uint32_t seed) {
        auto& fx = world.createObject("Confetti").addComponent<rv::ParticleEffect>();
        fx.seed = seed;
        fx.play();
        fx.advance(0.3f);
        return fx.pieces();
    };
    // Equal seeds must agree piece by piece, although each burst belongs to a different object.
    const auto a = make(3), b = make(3), c = make(4);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_NE(a[0].position, c[0].position);
}

TEST(ParticleEffectTest, GameTimeDrivesItSoAStoppedGameFreezesIt) {
    rv::World world;
    auto& fx = world.createObject("Confetti").addComponent<rv::ParticleEffect>();
    fx.playOnStart = true;
    // This step has to come before the time scale drops to zero, since it is what starts the
    // burst.
    world.step(1.0f / 60);
    ASSERT_EQ(fx.aliveCount(), fx.count);
    world.time().timeScale = 0;
    const auto before = fx.pieces();
    for (int i = 0; i < 10; ++i)
        world.step(1.0f / 60);
    EXPECT_EQ(fx.pieces()[0].position, before[0].position);
}

}  // namespace
