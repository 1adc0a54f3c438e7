// A liquid container's drivers: fill and colour set at once or animated on the renderer's own
// material, the slosh fed by motion (capped, decaying, finite for frames of no time), and the
// three together from a scene file.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "goal/fill_amount.h"
#include "goal/fill_color.h"
#include "goal/liquid.h"
#include "goal/liquid_types.h"
#include "goal/wobble.h"
#include "platform/assets/assets.h"
#include "platform/assets/scene_builder.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_engine.h"
#include "support/near.h"

namespace {

// Times in the tests become whole frames through this step: half a second is 30 frames, 1.5 s is
// 90.
constexpr float kDt = 1.0f / 60.0f;

/// A bottle whose renderer draws a shared liquid material, plus a second bottle on the same
/// material, so that a change leaking into the shared material shows.
struct BottleFixture {
    // Declared first, so it is destroyed last, after the material handle. The three raw pointers
    // below borrow objects that live in this world and must not be used beyond it.
    rv::World world;
    std::shared_ptr<rv::Material> shared = std::make_shared<rv::Material>();
    rv::SceneObject* bottle = nullptr;
    rv::MeshRenderer* renderer = nullptr;
    rv::MeshRenderer* neighbour = nullptr;

    BottleFixture() {
        // The log is shared by the whole process. Clearing it here keeps a message from an earlier
        // test from satisfying a later contains() check.
        rv::Log::setEcho(false);
        rv::Log::clear();
        shared->shader = "Liquid";
        // These two starting values are the base of the expected curves below, such as 0.2 + 0.3 x
        // ease for a fill going to 0.5. expectOthersUntouched() repeats them, so change them
        // together.
        shared->setFloat("_FillAmount", 0.2f);
        shared->setColor("_Tint", {0.1f, 0.2f, 0.9f, 1});
        bottle = &world.createObject("Bottle");
        renderer = &addRenderer(*bottle);
        neighbour = &addRenderer(world.createObject("Other Bottle"));
    }
    rv::MeshRenderer& addRenderer(rv::SceneObject& o) {
        auto& r = o.addComponent<rv::MeshRenderer>();
        r.shape = rv::MeshShape::Cylinder;
        r.setSharedMaterial(shared);
        return r;
    }
    // Reads whichever material the renderer currently draws: the shared one at first, its own once
    // a driver has written to it. The readers below therefore work before and after that switch.
    // The pointer is not checked, so a material must have been set, as addRenderer() does.
    const rv::Material& drawn() const { return *renderer->drawnMaterial(); }
    float fill() const { return drawn().getFloat("_FillAmount"); }
    rv::Color tint() const { return drawn().getColor("_Tint"); }
    /// Frames of kDt for `seconds`.
    void run(float seconds) {
        // Rounded rather than truncated, because a float quotient can land just under the whole
        // number: 0.6 s must give 36 frames, not 35.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i)
            world.step(kDt);
    }
    // Checks both ways a change could leak: the shared values must still be the starting ones, and
    // the neighbour must still draw that very object, compared by address rather than by content.
    void expectOthersUntouched() const {
        EXPECT_FLOAT_EQ(shared->getFloat("_FillAmount"), 0.2f);
        EXPECT_EQ(shared->getColor("_Tint"), rv::Color(0.1f, 0.2f, 0.9f, 1));
        EXPECT_EQ(neighbour->drawnMaterial(), shared.get());
    }
};

using rv::test::expectNear;

// --- FillAmount ------------------------------------------------------------------------------

TEST(FillAmountTest, InstantFillLandsOnTheContainersOwnMaterialOnly) {
    BottleFixture f;
    auto& fill = f.bottle->addComponent<FillAmount>();
    EXPECT_EQ(fill.meshRenderer.get(), f.renderer) << "taken from its own object when created";
    fill.Set(0.8f, true);
    EXPECT_FLOAT_EQ(f.fill(), 0.8f) << "before any frame";
    EXPECT_TRUE(f.renderer->hasOwnMaterial());
    f.expectOthersUntouched();
    // Three seconds is longer than the default two-second duration, so a tween started by mistake
    // would have had time to show its effect.
    f.run(3);
    EXPECT_FLOAT_EQ(f.fill(), 0.8f) << "nothing animates it afterwards";
}

struct FillTimingCase {
    const char* name;
    // In seconds, and above zero, since the test divides by it.
    float duration;
    float delay;
    rv::Ease ease;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type. A failing case is then reported by its name.
void PrintTo(const FillTimingCase& c, std::ostream* os) {
    *os << c.name;
}

class FillTimingTest : public ::testing::TestWithParam<FillTimingCase> {};

// Recomputes the expected fill from the frame number on every frame, so a wrong delay, duration or
// ease fails at the first frame where it matters and not just at the end.
TEST_P(FillTimingTest, AnimatedFillFollowsTheComponentsDurationDelayAndEase) {
    const FillTimingCase& c = GetParam();
    BottleFixture f;
    auto& fill = f.bottle->addComponent<FillAmount>();
    fill.duration = c.duration;
    fill.delay = c.delay;
    fill.ease = c.ease;
    EXPECT_FLOAT_EQ(fill.Duration(), c.duration);
    EXPECT_FLOAT_EQ(fill.Delay(), c.delay);
    fill.Set(0.5f, false);
    EXPECT_FLOAT_EQ(f.fill(), 0.2f) << "an animated change waits for the frame";
    // Six frames beyond the end show that the value rests on its target. DelayedLinear runs (0.5 +
    // 1) x 60 + 6 = 96 frames.
    const int frames = static_cast<int>(std::lround((c.delay + c.duration) / kDt)) + 6;
    for (int i = 1; i <= frames; ++i) {
        f.world.step(kDt);
        // The clamp holds the start value during the delay and the target after the end. In
        // DelayedLinear, frames 1 to 30 give t = 0; frame 60 gives (1 - 0.5) / 1 = 0.5, so the
        // expected fill is 0.2 + 0.3 x 0.5 = 0.35.
        const float t = std::clamp((i * kDt - c.delay) / c.duration, 0.0f, 1.0f);
        // The tolerance leaves room for rounding, as the world adds up its steps while t is
        // computed afresh from the frame number.
        ASSERT_NEAR(f.fill(), 0.2f + 0.3f * rv::evaluateEase(c.ease, t), 1e-4f) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(f.fill(), 0.5f);
    f.expectOthersUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTimingTest,
    ::testing::Values(FillTimingCase{"Defaults", 2.0f, 0.0f, rv::Ease::InBack},
                      FillTimingCase{"DelayedLinear", 1.0f, 0.5f, rv::Ease::Linear},
                      FillTimingCase{"ShortOutQuad", 0.25f, 0.1f, rv::Ease::OutQuad}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillAmountTest, DefaultsMoveAwayFromTheTargetBeforeReachingIt) {
    BottleFixture f;
    auto& fill = f.bottle->addComponent<FillAmount>();
    EXPECT_FLOAT_EQ(fill.duration, 2.0f);
    EXPECT_FLOAT_EQ(fill.delay, 0.0f);
    EXPECT_EQ(fill.ease, rv::Ease::InBack);
    fill.Set(0.5f, false);
    // Starts above any fill expected here, so the first frame always replaces it.
    float lowest = 1;
    for (int i = 0; i < 60; ++i) {  // the first second
        f.world.step(kDt);
        lowest = std::min(lowest, f.fill());
    }
    EXPECT_LT(lowest, 0.2f - 0.01f) << "InBack first pulls the other way";
    EXPECT_LT(f.fill(), 0.5f);
    // Brings the total to 2.1 s, six frames past the two-second duration.
    f.run(1.1f);
    EXPECT_FLOAT_EQ(f.fill(), 0.5f);
}

TEST(FillAmountTest, SetEmptyUsesItsOwnDurationNoDelayAndTheEnginesDefaultEase) {
    BottleFixture f;
    auto& fill = f.bottle->addComponent<FillAmount>();
    fill.delay = 5;  // ignored
    fill.ease = rv::Ease::InBack;
    const rv::Ease engineDefault = rv::TweenEngine::of(f.world).defaultEase();
    // Without this difference the loop below could not tell the engine's ease from the
    // component's.
    ASSERT_NE(engineDefault, rv::Ease::InBack);
    fill.SetEmpty(0.0f, 0.5f);
    // 36 frames are 0.6 s: 30 for the 0.5 s passed to SetEmpty and six at rest. Had the
    // component's delay of 5 s applied, the fill would still be 0.2 throughout.
    for (int i = 1; i <= 36; ++i) {
        f.world.step(kDt);
        const float t = std::min(i * kDt / 0.5f, 1.0f);
        ASSERT_NEAR(f.fill(), 0.2f * (1 - rv::evaluateEase(engineDefault, t)), 1e-4f)
            << "frame " << i;
    }
    EXPECT_FLOAT_EQ(f.fill(), 0.0f);
}

// --- FillColor -------------------------------------------------------------------------------

TEST(FillColorTest, InstantTintLeavesTheCurrentColourAtTheLastAnimatedTarget) {
    BottleFixture f;
    auto& color = f.bottle->addComponent<FillColor>();
    EXPECT_EQ(color.CurrentColor(), rv::Color(0, 0, 0, 0));
    color.Set({1, 0, 0, 1}, true);
    EXPECT_EQ(f.tint(), rv::Color(1, 0, 0, 1));
    EXPECT_EQ(color.CurrentColor(), rv::Color(0, 0, 0, 0)) << "instant changes are not tracked";
    f.expectOthersUntouched();

    // The animated green is recorded when asked for, and the instant blue after it does not
    // replace it. No frame runs in between, so the record depends on the call alone.
    color.duration = 1;
    color.Set({0, 1, 0, 1}, false);
    color.Set({0, 0, 1, 1}, true);
    EXPECT_EQ(color.CurrentColor(), rv::Color(0, 1, 0, 1));
}

TEST(FillColorTest, AnimatedTintCountsAsCurrentAtOnceAndArrivesAfterDelayAndDuration) {
    BottleFixture f;
    auto& color = f.bottle->addComponent<FillColor>();
    color.duration = 1;
    color.delay = 0.5f;
    color.ease = rv::Ease::Linear;
    const rv::Color from = f.tint(), to{1, 0.5f, 0, 0.5f};
    color.Set(to, false);
    EXPECT_EQ(color.CurrentColor(), to) << "when asked, not when done";
    // Uses up exactly the delay, so the tint must not have moved yet.
    f.run(0.5f);
    expectNear(f.tint(), from);
    // Linear, so half the one-second duration gives the plain average: red goes from 0.1 to 1 and
    // stands at 0.55, alpha from 1 to 0.5 and stands at 0.75.
    f.run(0.5f);  // half-way
    expectNear(f.tint(), {(from.r + to.r) / 2, (from.g + to.g) / 2, (from.b + to.b) / 2,
                          (from.a + to.a) / 2});
    // Ends at 1.6 s, past the 1.5 s of delay and duration together, so the target can be compared
    // exactly.
    f.run(0.6f);
    EXPECT_EQ(f.tint(), to);
    f.expectOthersUntouched();
}

TEST(LiquidDriversTest, WithoutARendererTheyWarnByNameAndDoNothing) {
    // This test does not use BottleFixture, so it has to silence and clear the log itself.
    rv::Log::setEcho(false);
    rv::Log::clear();
    rv::World world;
    rv::SceneObject& o = world.createObject("Empty Bottle");
    auto& fill = o.addComponent<FillAmount>();
    auto& color = o.addComponent<FillColor>();
    auto& wobble = o.addComponent<Wobble>();
    fill.Set(1, true);
    fill.Set(1, false);
    fill.SetEmpty(0, 1);
    color.Set({1, 0, 0, 1}, false);
    // Gives the Wobble some motion to react to, so its update is exercised without a renderer and
    // not just at rest.
    o.transform().setPosition({3, 0, 0});
    for (int i = 0; i < 10; ++i)
        world.step(kDt);
    EXPECT_TRUE(rv::Log::contains("Empty Bottle (FillAmount): no MeshRenderer"));
    EXPECT_TRUE(rv::Log::contains("Empty Bottle (FillColor): no MeshRenderer"));
    EXPECT_TRUE(rv::Log::contains("Empty Bottle (Wobble): no MeshRenderer"));
    // Even an animated Set leaves the current colour alone when there is no renderer to tint.
    EXPECT_EQ(color.CurrentColor(), rv::Color(0, 0, 0, 0));
    EXPECT_TRUE(std::isfinite(wobble.WobbleAmountToAddX()));
}

// --- Wobble ----------------------------------------------------------------------------------

/// A bottle with a Wobble; the first frame has run.
struct WobbleFixture : BottleFixture {
    Wobble* wobble = nullptr;
    // The position is set before the first step because that frame measures motion from the
    // origin. At the default position there is no kick, so tests start with both amplitudes at
    // zero; any other position starts them with one.
    explicit WobbleFixture(rv::Vec3 at = {0, 0, 0}) {
        bottle->transform().setPosition(at);
        wobble = &bottle->addComponent<Wobble>();
        world.step(kDt);
    }
    float sentX() const { return drawn().getFloat("_WobbleX"); }
    float sentZ() const { return drawn().getFloat("_WobbleZ"); }
};

// Checks the order within a frame as well: the amplitude decays first, and the decayed value times
// the sine is what reaches the material.
TEST(WobbleTest, AtRestTheSloshSwingsAtItsSpeedAndDiesOutByRecovery) {
    WobbleFixture f;
    f.bottle->transform().setPosition({-1, 0, 0.5f});  // one kick in x and z
    f.world.step(kDt);
    ASSERT_GT(f.wobble->WobbleAmountToAddX(), 0);
    ASSERT_LT(f.wobble->WobbleAmountToAddZ(), 0);
    // Mirrors the component's own clock. Two frames have already run, the fixture's first and the
    // one with the kick. A double keeps the repeated additions from drifting away from the phase
    // under test.
    double clock = 0.5 + 2 * kDt;  // starts at 0.5 s
    bool positive = false, negative = false;
    for (int i = 0; i < 90; ++i) {
        const float x = f.wobble->WobbleAmountToAddX(), z = f.wobble->WobbleAmountToAddZ();
        f.world.step(kDt);
        clock += kDt;
        // One full swing per second. The clock is advanced before the sine is taken, as the
        // component's is; swapping the two would shift the expected phase by a frame.
        const float swing = std::sin(6.2831855f * static_cast<float>(clock));
        ASSERT_NEAR(f.wobble->WobbleAmountToAddX(), x * (1 - kDt), 1e-7f) << "frame " << i;
        ASSERT_NEAR(f.wobble->WobbleAmountToAddZ(), z * (1 - kDt), 1e-7f) << "frame " << i;
        ASSERT_NEAR(f.sentX(), f.wobble->WobbleAmountToAddX() * swing, 1e-5f) << "frame " << i;
        ASSERT_NEAR(f.sentZ(), f.wobble->WobbleAmountToAddZ() * swing, 1e-5f) << "frame " << i;
        // The loop covers about 0.53 s to 2.03 s on the clock. With a positive amplitude the sent
        // value is negative up to 1 s and positive from there to 1.5 s, so both flags get set.
        positive |= f.sentX() > 1e-4f;
        negative |= f.sentX() < -1e-4f;
    }
    EXPECT_TRUE(positive && negative) << "one and a half swings in 1.5 s";
    // 1200 frames at 59/60 each leave about two billionths of the amplitude, far below the limit
    // checked next.
    f.run(20);
    EXPECT_LT(std::abs(f.sentX()), 1e-7f);
    EXPECT_EQ(f.bottle->getComponent<FillAmount>(), nullptr);
    f.expectOthersUntouched();
}

struct DecayCase {
    const char* name;
    float recovery;
    float dt;
    // Equals max(0, 1 - dt x recovery). QuickAt30Hz: 1 - 6/30 = 0.8. StopsAtOnce: 1 - 120/60 = -1,
    // held at 0, since a negative factor would flip the slosh instead of ending it.
    float factor;  // of the amplitude per frame at rest
};

void PrintTo(const DecayCase& c, std::ostream* os) {
    *os << c.name;
}

class WobbleDecayTest : public ::testing::TestWithParam<DecayCase> {};

TEST_P(WobbleDecayTest, AmplitudeShrinksByOneMinusFrameTimesRecoveryNeverPastZero) {
    const DecayCase& c = GetParam();
    WobbleFixture f;
    f.wobble->Recovery = c.recovery;
    f.bottle->transform().setPosition({-1, 0, 0});
    f.world.step(kDt);
    float a = f.wobble->WobbleAmountToAddX();
    // A zero amplitude would match every factor, so the kick has to have worked before the decay
    // means anything.
    ASSERT_GT(a, 0);
    for (int i = 0; i < 5; ++i) {
        f.world.step(c.dt);
        EXPECT_NEAR(f.wobble->WobbleAmountToAddX(), a * c.factor, 1e-7f) << "frame " << i;
        a = f.wobble->WobbleAmountToAddX();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WobbleDecayTest,
                         ::testing::Values(DecayCase{"Default", 1, 1 / 60.0f, 1 - 1 / 60.0f},
                                           DecayCase{"QuickAt30Hz", 6, 1 / 30.0f, 0.8f},
                                           DecayCase{"StopsAtOnce", 120, 1 / 60.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MotionCase {
    const char* name;
    rv::Vec3 move;   // world units this frame
    rv::Vec3 turn;   // degrees of Euler angle this frame
    bool viaParent;  // moved or turned through a parent
    // The sign counts: moving right kicks negative, rolling by a positive angle kicks positive.
    // With a MaxWobble of 0.03, -0.06 stands for an amplitude of -0.0018.
    float expectX;   // kick to the X amplitude, in units of MaxWobble
    float expectZ;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class WobbleMotionTest : public ::testing::TestWithParam<MotionCase> {};

// Moves or turns the bottle for a single frame, directly or through a parent, and compares the
// kick on both axes. The parent cases show that the world pose is what counts, as the bottle's
// local pose does not change.
TEST_P(WobbleMotionTest, SidewaysMotionAndTurnsFeedTheirAxisOnly) {
    const MotionCase& c = GetParam();
    WobbleFixture f;
    rv::Transform* moved = &f.bottle->transform();
    if (c.viaParent) {
        rv::SceneObject& rig = f.world.createObject("Rig");
        f.bottle->transform().setParent(&rig.transform());
        moved = &rig.transform();
    }
    f.world.step(kDt);
    // The extra frame above lets the new parent settle. From exactly zero, whatever is measured
    // next comes from this case's motion alone, with no decay of an older amplitude mixed in.
    ASSERT_EQ(f.wobble->WobbleAmountToAddX(), 0);
    moved->setPosition(moved->position() + c.move);
    moved->setEulerAngles(c.turn);
    f.world.step(kDt);
    const float m = f.wobble->MaxWobble;
    EXPECT_NEAR(f.wobble->WobbleAmountToAddX(), c.expectX * m, 1e-6f);
    EXPECT_NEAR(f.wobble->WobbleAmountToAddZ(), c.expectZ * m, 1e-6f);
    // Seen by the shader from the next frame on.
    f.world.step(kDt);
    // Compares only zero with non-zero, which works because the sine is not near zero on this
    // frame. The kick is added after the frame's value has been sent, hence the extra step.
    EXPECT_EQ(std::abs(f.sentX()) > 0, c.expectX != 0);
    EXPECT_EQ(std::abs(f.sentZ()) > 0, c.expectZ != 0);
}

// Kicks in units of the cap: a move of 0.001 in a frame of 1/60 s is 0.06 units/s and kicks 0.06
// of the cap, the other way; a turn of 2 degrees kicks 2 x 0.2 = 0.4 of it, the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, WobbleMotionTest,
    ::testing::Values(MotionCase{"RightIsNegativeX", {0.001f, 0, 0}, {0, 0, 0}, false, -0.06f, 0},
                      MotionCase{"FastLeftIsCapped", {-50, 0, 0}, {0, 0, 0}, false, 1, 0},
                      MotionCase{"DepthFeedsZ", {0, 0, 0.001f}, {0, 0, 0}, false, 0, -0.06f},
                      MotionCase{"UpDoesNothing", {0, 5, 0}, {0, 0, 0}, false, 0, 0},
                      MotionCase{"RollFeedsX", {0, 0, 0}, {0, 0, 2}, false, 0.4f, 0},
                      MotionCase{"PitchFeedsZ", {0, 0, 0}, {3, 0, 0}, false, 0, 0.6f},
                      MotionCase{"YawDoesNothing", {0, 0, 0}, {0, 40, 0}, false, 0, 0},
                      MotionCase{"ParentMoveCounts", {0.001f, 0, 0}, {0, 0, 0}, true, -0.06f, 0},
                      MotionCase{"ParentRollCounts", {0, 0, 0}, {0, 0, 2}, true, 0.4f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WobbleTest, EachFrameAddsAtMostMaxWobbleHoweverFastItMoves) {
    WobbleFixture f;
    // The count matters to the lower bound below. The amplitude after n frames is 1.8 x (1 -
    // (59/60)^n): about 0.51 after 20 frames but only 0.49 after 19.
    for (int i = 0; i < 20; ++i) {
        const float before = f.wobble->WobbleAmountToAddX();
        f.bottle->transform().setPosition({1000.0f * (i + 1), 0, 0});
        f.world.step(kDt);
        // Last frame's amplitude decays before the new kick is added, so the kick itself is not
        // reduced. Motion to the right makes it negative.
        ASSERT_NEAR(f.wobble->WobbleAmountToAddX(), before * (1 - kDt) - 0.03f, 1e-6f)
            << "frame " << i;
    }
    // Sustained motion settles where the decay eats what each frame adds: 0.03 / (dt x 1).
    EXPECT_GT(std::abs(f.wobble->WobbleAmountToAddX()), 0.5f);
    EXPECT_LT(std::abs(f.wobble->WobbleAmountToAddX()), 0.03f / kDt);
}

TEST(WobbleTest, PlacedAwayFromTheOriginItGetsOneCappedKickOnItsFirstFrame) {
    WobbleFixture f({5, 2, -7});
    EXPECT_FLOAT_EQ(f.wobble->WobbleAmountToAddX(), -0.03f);
    EXPECT_FLOAT_EQ(f.wobble->WobbleAmountToAddZ(), 0.03f);
    // The position is remembered by now, so standing still adds nothing and only the decay shows.
    f.world.step(kDt);
    EXPECT_FLOAT_EQ(f.wobble->WobbleAmountToAddX(), -0.03f * (1 - kDt)) << "only once";
}

TEST(WobbleTest, ARollWrappingFrom359To0CountsAsAFullTurnBackAndIsCapped) {
    WobbleFixture f;
    // Going from 0 to 359 is itself a capped kick, which is why the amplitude is read before
    // turning back.
    f.bottle->transform().setEulerAngles({0, 0, 359});
    f.world.step(kDt);
    const float before = f.wobble->WobbleAmountToAddX();
    f.bottle->transform().setEulerAngles({0, 0, 0});
    f.world.step(kDt);
    // The plain difference of the angles in degrees for the frame, neither wrapped to +1 nor
    // divided by the frame time. Wrapped, it would kick by +0.2 of the cap, or +0.006, instead of
    // -0.03.
    EXPECT_NEAR(f.wobble->AngularVelocity().z, -359, 0.01f);
    EXPECT_NEAR(f.wobble->WobbleAmountToAddX(), before * (1 - kDt) - 0.03f, 1e-6f);
}

TEST(WobbleTest, FramesOfNoTimeStayFiniteAndTheMotionCountsOnTheNextTimedFrame) {
    WobbleFixture f;
    // A move small enough to stay under the cap, leaving a known amplitude of 0.0018 that any
    // stray decay or kick would change.
    f.bottle->transform().setPosition({-0.001f, 0, 0});
    f.world.step(kDt);
    const float x = f.wobble->WobbleAmountToAddX();
    ASSERT_GT(x, 0);
    f.bottle->transform().setPosition({3, 0, 1});
    f.bottle->transform().setEulerAngles({10, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // Velocity is distance over time, so a zero step is where a division could give infinity
        // or NaN. Once in an amplitude, such a value would stay there through every later decay.
        f.world.step(0);
        ASSERT_EQ(f.world.time().deltaTime, 0);
        for (float v : {f.wobble->WobbleAmountX(), f.wobble->WobbleAmountZ(),
                        f.wobble->WobbleAmountToAddX(), f.wobble->WobbleAmountToAddZ(),
                        f.wobble->Velocity().x, f.wobble->Velocity().z, f.sentX(), f.sentZ()})
            ASSERT_TRUE(std::isfinite(v)) << "frame " << i;
        EXPECT_EQ(f.wobble->WobbleAmountToAddX(), x) << "no time, no decay and no kick";
    }
    // A paused game (time scale 0) gives frames of no time too.
    f.world.time().timeScale = 0;
    f.world.step(kDt);
    EXPECT_EQ(f.wobble->WobbleAmountToAddX(), x);
    f.world.time().timeScale = 1;
    // The whole move since the last timed frame is counted here. That works only if the frames of
    // no time leave the remembered pose alone; if they updated it, the motion would be lost.
    f.world.step(kDt);
    EXPECT_NEAR(f.wobble->WobbleAmountToAddX(), x * (1 - kDt) - 0.03f, 1e-6f)
        << "the move made while paused";
    EXPECT_NEAR(f.wobble->WobbleAmountToAddZ(), -0.03f, 1e-6f)
        << "moved +1 in z (60 units/s) and pitched 10 degrees (2): the sum is capped";
}

// --- Liquid ----------------------------------------------------------------------------------

TEST(LiquidTest, SetFillAndColorAnimatesBothWithTheirOwnTimings) {
    BottleFixture f;
    auto& fill = f.bottle->addComponent<FillAmount>();
    auto& color = f.bottle->addComponent<FillColor>();
    auto& wobble = f.bottle->addComponent<Wobble>();
    auto& liquid = f.bottle->addComponent<Liquid>();
    // Liquid is added last here, so its parts already exist when it looks for them. The scene file
    // test covers the opposite order.
    EXPECT_EQ(liquid.FillAmount(), &fill);
    EXPECT_EQ(liquid.FillColor(), &color);
    EXPECT_EQ(liquid.Wobble(), &wobble);
    fill.duration = 0.5f;
    color.duration = 1.5f;
    color.ease = rv::Ease::Linear;
    liquid.SetFillAndColor(0.9f, {1, 1, 0, 1});
    EXPECT_EQ(color.CurrentColor(), rv::Color(1, 1, 0, 1));
    // At 0.6 s the fill has passed its 0.5 s, while the tint is at 0.6 / 1.5 = 40 percent. The
    // next run ends at 1.6 s, past both.
    f.run(0.6f);
    EXPECT_FLOAT_EQ(f.fill(), 0.9f);
    EXPECT_NE(f.tint(), rv::Color(1, 1, 0, 1));
    f.run(1.0f);
    EXPECT_EQ(f.tint(), rv::Color(1, 1, 0, 1));
    f.expectOthersUntouched();
}

TEST(LiquidTest, WithoutItsDriversItWarnsByName) {
    BottleFixture f;
    auto& liquid = f.bottle->addComponent<Liquid>();
    EXPECT_EQ(liquid.FillAmount(), nullptr);
    // Both halves are attempted: the missing FillAmount must not stop the call before it reports
    // the missing FillColor.
    liquid.SetFillAndColor(1, {1, 0, 0, 1});
    EXPECT_TRUE(rv::Log::contains("Bottle (Liquid): no FillAmount"));
    EXPECT_TRUE(rv::Log::contains("Bottle (Liquid): no FillColor"));
    f.run(0.1f);
    EXPECT_FLOAT_EQ(f.fill(), 0.2f);
}

TEST(LiquidTest, AContainerFromASceneFileFindsItsPartsWhateverTheirOrder) {
    rv::Log::setEcho(false);
    // The types must be registered before the scene is built, since the file names components by
    // type. The registry is global and the next test registers them again, so repeating this must
    // be harmless.
    Game::RegisterTypes(rv::TypeRegistry::global());
    RegisterLiquidTypes(rv::TypeRegistry::global());
    rv::World world;
    std::vector<rv::ContentProblem> problems;
    // Built as the scene loader builds: every component exists before any is created.
    world.beginBatch();
    rv::SceneBuilder builder(world, rv::Assets::of(world), "liquid.json", problems);
    builder.buildScene(rv::Json::parse(R"({"objects": [
        {"name": "Bottle", "components": [
            {"type": "Liquid"},
            {"type": "Wobble", "MaxWobble": 0.05, "WobbleSpeed": 2, "Recovery": 3},
            {"type": "FillColor", "duration": 1, "delay": 0.25, "ease": "Linear"},
            {"type": "FillAmount", "duration": 3, "delay": 0.5, "ease": "OutBack"},
            {"type": "MeshRenderer", "shape": "Cylinder"}]}]})"),
                       world.activeScene());
    // References are resolved while the batch is still open, so they are in place when endBatch()
    // lets the components be created.
    builder.resolve();
    world.endBatch();
    // The message is evaluated only on failure, so problems[0] is not touched when the list is
    // empty.
    ASSERT_TRUE(problems.empty()) << problems[0].text();
    rv::SceneObject* bottle = world.find("Bottle");
    ASSERT_NE(bottle, nullptr);
    auto* liquid = bottle->getComponent<Liquid>();
    ASSERT_NE(liquid->FillAmount(), nullptr);
    ASSERT_NE(liquid->FillColor(), nullptr);
    ASSERT_NE(liquid->Wobble(), nullptr);
    // The values in the file differ from the defaults the other tests rely on (0.03, 1 and 1 for
    // the Wobble), so these checks cannot pass on fields that were not read.
    EXPECT_FLOAT_EQ(liquid->Wobble()->MaxWobble, 0.05f);
    EXPECT_FLOAT_EQ(liquid->Wobble()->WobbleSpeed, 2);
    EXPECT_FLOAT_EQ(liquid->Wobble()->Recovery, 3);
    EXPECT_FLOAT_EQ(liquid->FillColor()->Delay(), 0.25f);
    EXPECT_EQ(liquid->FillColor()->ease, rv::Ease::Linear);
    EXPECT_FLOAT_EQ(liquid->FillAmount()->Duration(), 3);
    EXPECT_FLOAT_EQ(liquid->FillAmount()->Delay(), 0.5f);
    EXPECT_EQ(liquid->FillAmount()->ease, rv::Ease::OutBack);
    // The renderer is listed last in the file, after the FillAmount that needs it.
    EXPECT_NE(liquid->FillAmount()->meshRenderer.get(), nullptr);
}

TEST(LiquidTest, ABadFieldInASceneFileIsNamedNotCrashedOn) {
    rv::Log::setEcho(false);
    Game::RegisterTypes(rv::TypeRegistry::global());
    RegisterLiquidTypes(rv::TypeRegistry::global());
    rv::World world;
    std::vector<rv::ContentProblem> problems;
    rv::SceneBuilder builder(world, rv::Assets::of(world), "liquid.json", problems);
    builder.buildScene(rv::Json::parse(R"({"objects": [
        {"name": "Bottle", "components": [
            {"type": "FillAmount", "ease": "Sideways"},
            {"type": "Wobble", "MaxWobble": "lots"}]}]})"),
                       world.activeScene());
    builder.resolve();
    // An assertion rather than an expectation, because the lines below index both entries. The
    // problems come in the order of the components, and the first bad field does not stop the
    // second from being reported.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].text().find("ease"), std::string::npos) << problems[0].text();
    EXPECT_NE(problems[0].text().find("Bottle"), std::string::npos) << problems[0].text();
    EXPECT_NE(problems[1].text().find("MaxWobble"), std::string::npos) << problems[1].text();
}

}  // namespace
