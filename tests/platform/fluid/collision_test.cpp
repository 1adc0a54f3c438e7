// Particles meet the colliders: they rest on them, never pass through thin or fast ones, and the
// water pushes back on what pushes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fluid_fixture.h"
#include "platform/fluid/shape_distance.h"

namespace fluidtest {
namespace {

TEST(Collision, ParticleOnABoxStaysOnItsSurface) {
    struct Case {
        const char* what;
        float angle;  // degrees of the box about z
        int steps;
        bool slides;
    };
    const Case cases[] = {{"flat: it rests", 0, 100, false}, {"sloped: it slides", 10, 40, true}};
    for (const Case& c : cases) {
        FluidScene s;
        rv::BoxCollider& ground = s.box({0, -0.5f}, {4, 1}, c.angle);
        rv::FluidEmitter& e = s.emitter(FluidScene::blueprint(1));
        e.spawnParticle({0.3f, 0.4f});
        const int p = e.solverIndex(0);
        float lowest = 1e9f;
        for (int i = 0; i < c.steps; ++i) {
            s.steps(1);
            lowest = std::min(lowest, rv::fluid::planeDistance(ground.worldShape(), s.position(p)));
        }
        // It keeps its radius from the surface: its centre never comes nearer.
        const float r = e.blueprint->particleRadius;
        EXPECT_GT(lowest, r - 2e-3f) << c.what;
        EXPECT_NEAR(rv::fluid::planeDistance(ground.worldShape(), s.position(p)), r, 2e-3f)
            << c.what;
        const float dx = s.position(p).x - 0.3f;
        if (c.slides)
            EXPECT_LT(dx, -0.1f) << c.what;
        else
            EXPECT_NEAR(dx, 0.0f, 1e-4f) << c.what;
    }
}

TEST_F(FluidFixture, PouredWaterKeepsItsRadiusFromEveryCollider) {
    // A glass with a ball and a slanted capsule in it, filled from above; every shape kind.
    tank({-1, 0}, {1, 3}, 0.2f);
    rv::SceneObject& ball = object("Ball", {-0.3f, 0.5f});
    auto& sphere = ball.addComponent<rv::SphereCollider>();
    sphere.radius = 0.25f;
    ball.addComponent<rv::FluidCollider>();
    rv::SceneObject& bar = object("Bar", {0.5f, 0.8f});
    bar.transform().setEulerAngles(Vec3(0, 0, 30));
    auto& capsule = bar.addComponent<rv::CapsuleCollider>();
    capsule.radius = 0.1f;
    capsule.height = 0.8f;
    capsule.direction = 0;
    bar.addComponent<rv::FluidCollider>();
    rv::FluidEmitter& e = emitter(blueprint(250), {0.0f, 2.6f}, 3.0f, -90);
    e.width = 0.5f;
    const float r = e.blueprint->particleRadius;
    const rv::Collider* shapes[] = {&sphere, &capsule};
    float nearest = 1e9f;
    for (int i = 0; i < 250; ++i) {
        steps(1);
        if (i < 150) continue;  // the pour's splash has settled
        for (int p : solver.activeParticles()) {
            for (const rv::Collider* c : shapes)
                nearest = std::min(nearest, rv::fluid::planeDistance(c->worldShape(), position(p)));
            const Vec2 at = position(p);
            nearest = std::min({nearest, at.x + 1, 1 - at.x, at.y});
        }
    }
    EXPECT_EQ(solver.activeCount(), 250);
    // Squeezed water may press in a little, but a centre on the surface is what it must not do.
    EXPECT_GT(nearest, 0.8f * r);
}

TEST(Collision, NothingTunnelsThroughAThinFastMovingBox) {
    struct Case {
        const char* what;
        float speed;  // m/s of a thin paddle sweeping a pool towards +x
        float thickness;
    };
    const Case cases[] = {
        {"slow and thin", 2.0f, 0.04f},
        {"fast and thin", 25.0f, 0.04f},
        {"many particle spacings per substep", 60.0f, 0.02f},
    };
    for (const Case& c : cases) {
        FluidScene s;
        // A floor long enough that the water the paddle flings stays on it (water that falls
        // off the level is taken out).
        s.box({15, -0.2f}, {32, 0.4f});
        // The paddle reaches into the floor, so nothing slips under it, and stands far higher
        // than the splash it raises, so nothing goes over it.
        rv::SceneObject& paddle = s.box({-0.5f, 2.8f}, {c.thickness, 6.0f}).object();
        rv::FluidEmitter& e = s.emitter(FluidScene::blueprint(60));
        s.block(e, {0, 0}, 20, 3);
        s.steps(1);  // the collider world learns where the paddle starts
        bool behind = false;
        for (int step = 0; step < 40; ++step) {
            Vec3 at = paddle.transform().position();
            at.x = std::min(at.x + c.speed * 0.02f, 4.0f);
            paddle.transform().setPosition(at);
            s.steps(1);
            const float back = at.x - c.thickness / 2;
            for (int i : s.solver.activeParticles())
                behind = behind || s.position(i).x < back - 0.05f;
        }
        EXPECT_FALSE(behind) << c.what;
        EXPECT_EQ(s.solver.activeCount(), 60) << c.what;
    }
}

TEST_F(FluidFixture, FastFallOntoAThinRisingFloorIsCaught) {
    rv::BoxCollider& floor = box({0, 0}, {3, 0.02f});
    rv::FluidEmitter& e = emitter(blueprint(20));
    for (int i = 0; i < 20; ++i)
        e.spawnParticle({-1 + 0.1f * i, 0.5f}, {0, -20});
    for (int step = 0; step < 30; ++step) {
        Vec3 at = floor.transform().position();
        at.y += 0.5f;  // 25 m/s upwards, against particles falling at 20 m/s
        floor.transform().setPosition(at);
        steps(1);
        for (int i : solver.activeParticles())
            ASSERT_GT(rv::fluid::planeDistance(floor.worldShape(), position(i)), -0.05f)
                << "step " << step;
    }
}

// A float of our own: a box that falls under gravity, rests on the tank's floor and takes the
// water's pushes through its fluid collider, as a rigid body would.
class StandInFloat : public rv::Component {
  public:
    float mass = 1;
    Vec3 velocity{0, 0, 0};
    float lowest = 0.2f;

  protected:
    void onPhysicsStep() override {
        const float dt = world().time().fixedDeltaTime;
        // The water's push bounded as the solver bounds it for rigid bodies: unbounded, a body
        // far lighter than the water around it takes back more than it gave and is flung off.
        Vec3 gain = getComponent<rv::FluidCollider>()->lastImpulse() / mass;
        const float limit = world().findFirst<rv::FluidSolver>()->maxBodyAcceleration * dt;
        if (glm::length(gain) > limit) gain *= limit / glm::length(gain);
        velocity += Vec3(0, -9.81f, 0) * dt + gain;
        velocity *= 0.98f;  // a little drag, so it settles instead of bobbing for ever
        Vec3 p = transform().position() + velocity * dt;
        if (p.y < lowest) {
            p.y = lowest;
            velocity.y = std::max(velocity.y, 0.0f);
        }
        transform().setPosition(p);
    }
};

// A tank 2 wide with water about 2.8 deep, a gap left for a 0.4 x 0.4 body in the middle (a
// flat body lying on the floor would be pressed down: no water gets under it).
void tankWithRoomForAFloat(FluidScene& s) {
    s.box({1, -0.2f}, {2.8f, 0.4f});
    s.box({-0.2f, 1.7f}, {0.4f, 3.8f});
    s.box({2.2f, 1.7f}, {0.4f, 3.8f});
    rv::FluidEmitter& e = s.emitter(FluidScene::blueprint(600));
    for (int i = 0; i < 600; ++i) {
        const Vec2 p(0.05f + 0.1f * (i % 20), 0.05f + 0.1f * (i / 20));
        if (std::abs(p.x - 1) > 0.26f || std::abs(p.y - 1) > 0.26f) e.spawnParticle(p);
    }
}

TEST(Collision, WaterPushesBackOnTheBodiesItMeets) {
    // The stand-in's own step is crude (the water's push jostles it), so it is judged by where
    // it stays over the last second: a light body is held up in the water, a heavy one sinks.
    // (The float rising in a glass is the coupling test's.)
    struct Case {
        const char* what;
        float mass;  // kg; the water the float can displace weighs about 16 kg
        bool heldUp;
    };
    const Case cases[] = {{"a light body is held up", 3.0f, true},
                          {"a heavy one sinks", 60.0f, false}};
    for (const Case& c : cases) {
        FluidScene s;
        tankWithRoomForAFloat(s);
        rv::SceneObject& body = s.box({1, 1}, {0.4f, 0.4f}).object();
        body.addComponent<StandInFloat>().mass = c.mass;
        float highest = 0, mean = 0;
        for (int k = 0; k < 150; ++k) {
            s.steps(1);
            const float y = body.transform().position().y;
            highest = std::max(highest, y);
            if (k >= 100) mean += y / 50;
        }
        EXPECT_LT(highest, 3.2f) << c.what << ": flung out of the water";
        // It starts at 1; lying on the floor it would be at 0.2, and a heavy one sinks to a
        // few layers of water above it.
        if (c.heldUp)
            EXPECT_GT(mean, 0.9f) << c.what;
        else
            EXPECT_LT(mean, 0.6f) << c.what;
    }
}

}  // namespace
}  // namespace fluidtest
