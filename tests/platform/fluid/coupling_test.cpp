// Two-way coupling: water pushes the dynamic bodies that push it out of their way.
#include <gtest/gtest.h>

#include "fluid_fixture.h"
#include "platform/physics/rigidbody.h"

namespace fluidtest {
namespace {

struct FloatCase {
    const char* name;
    float mass;  // kg; a particle weighs 1 kg, the float displaces about 18 of them
    bool floats;
};

class FloatInAGlass : public ::testing::TestWithParam<FloatCase>, public FluidScene {};

TEST_P(FloatInAGlass, RisesWithTheWaterOnlyWhenLighterThanIt) {
    const FloatCase c = GetParam();
    // An open glass 1.6 wide, a ball lying on its floor, a stream pouring in from above. (A flat
    // box lying on the floor would be pressed down: no water gets under it.)
    box({0, -0.2f}, {2.4f, 0.4f});
    box({-1.0f, 1.5f}, {0.4f, 3.4f});
    box({1.0f, 1.5f}, {0.4f, 3.4f});
    rv::SceneObject& body = object("Float", {0, 0.26f});
    body.addComponent<rv::SphereCollider>().radius = 0.25f;
    body.addComponent<rv::FluidCollider>();
    auto& rb = body.addComponent<rv::Rigidbody>();
    rb.mass = c.mass;
    emitter(blueprint(220), {-0.4f, 2.5f}, 2.0f, -90.0f);
    steps(25);
    const float start = body.transform().position().y;
    EXPECT_NEAR(start, 0.25f, 0.03f) << "the float should rest on the glass's floor";

    steps(300);  // six seconds: the glass fills about 1.2 deep
    int inGlass = 0;
    for (int i : solver.activeParticles())
        if (position(i).y < 2.0f && std::abs(position(i).x) < 0.8f) ++inGlass;
    ASSERT_GT(inGlass, 170) << "the glass did not fill";
    const float end = body.transform().position().y;
    const float depth = static_cast<float>(inGlass) * 0.01f / 1.6f;  // a particle is 0.1 x 0.1
    if (c.floats) {
        EXPECT_GT(end, 0.7f * depth) << "the float should ride up on the water";
        // Riding on the water its centre stays within its radius (and a particle's) of the
        // surface.
        EXPECT_LT(end, depth + 0.3f) << "the float should stay on the water, not fly off";
    } else {
        EXPECT_LT(end, start + 0.05f) << "a heavy body should stay on the floor";
    }
}

INSTANTIATE_TEST_SUITE_P(Masses, FloatInAGlass,
                         ::testing::Values(FloatCase{"Light", 3.0f, true},
                                           FloatCase{"Heavy", 200.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fluidtest
