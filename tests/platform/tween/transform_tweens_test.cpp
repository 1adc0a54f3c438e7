// Tweens of transforms, run by the world's tween engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"

namespace rv {
namespace {

// Angle of the local x axis about z, in (-180, 180].
float turnAboutZ(const Quat& q) {
    const Vec3 x = q * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * kRadToDeg;
}

class TransformTweensTest : public ::testing::Test {
  protected:
    TransformTweensTest() {
        Log::setEcho(false);
        tweens.setDefaultEase(Ease::Linear);
    }
    /// `frames` frames that add up to `seconds`.
    void run(float seconds, int frames) {
        for (int i = 0; i < frames; ++i)
            world.step(seconds / static_cast<float>(frames));
    }

    World world;
    TweenEngine& tweens = TweenEngine::of(world);
    Transform& parent = world.createObject("Parent").transform();
    Transform& t = world.createObject("Thing").transform();
};

TEST_F(TransformTweensTest, EngineIsTheWorldsService) {
    EXPECT_EQ(&TweenEngine::of(world), &tweens);
    EXPECT_EQ(&TweenEngine::current(), &tweens);
    EXPECT_EQ(tweens.defaultEase(), Ease::Linear);
    EXPECT_EQ(World().service<TweenEngine>().defaultEase(), Ease::OutQuad);
}

TEST_F(TransformTweensTest, WorldAxisMovesThroughTheParent) {
    parent.setPosition(Vec3(10, 0, 0));
    t.setParent(&parent, false);
    t.setLocalPosition(Vec3(0, 2, 0));
    tweenPositionX(tweens, t, 15, 1);
    run(0.5f, 5);
    EXPECT_NEAR(t.position().x, 12.5f, 1e-4);
    run(0.5f, 5);
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(t.localPosition().y, 2.0f);
}

TEST_F(TransformTweensTest, LocalAxesJoinWithoutTreadingOnEachOther) {
    t.setLocalPosition(Vec3(1, 1, 1));
    Sequence& s = tweens.sequence();
    s.append(tweenLocalPositionX(tweens, t, 3, 1));
    s.join(tweenLocalPositionY(tweens, t, 2, 1).setRelative());
    s.join(tweenLocalScale(tweens, t, Vec3(0, 0, 0), 1));
    run(1, 4);
    EXPECT_EQ(t.localPosition(), Vec3(3, 3, 1));
    EXPECT_EQ(t.localScale(), Vec3(0, 0, 0));
}

TEST_F(TransformTweensTest, AbsoluteRotationTakesTheShortWay) {
    tweenLocalEulerAngles(tweens, t, Vec3(0, 0, 270), 1);
    run(0.5f, 2);
    EXPECT_NEAR(turnAboutZ(t.localRotation()), -45.0f, 1e-3);
    run(0.5f, 2);
    EXPECT_NEAR(turnAboutZ(t.localRotation()), -90.0f, 1e-3);
    // The same target again leaves it where it is.
    tweenLocalEulerAngles(tweens, t, Vec3(0, 0, 270), 1);
    run(0.5f, 2);
    EXPECT_NEAR(turnAboutZ(t.localRotation()), -90.0f, 1e-3);
}

TEST_F(TransformTweensTest, RelativeRotationLoopsForEverAtAConstantSpeed) {
    // A wheel: one whole turn every 5 s, each loop carrying on from the last.
    tweenLocalRotationBy(tweens, t, Vec3(0, 0, 360), 5)
        .setLoops(Tween::kForever, LoopType::Incremental);
    const struct {
        float after, angle;
    } checks[] = {{1.25f, 90}, {1.25f, 180}, {5.0f, 180}, {1.25f, 270}, {0.625f, 315}};
    float now = 0;
    for (const auto& c : checks) {
        run(c.after, 20);  // frames short enough for the world not to cut them
        now += c.after;
        const float off = std::remainder(turnAboutZ(t.localRotation()) - c.angle, 360.0f);
        EXPECT_NEAR(off, 0.0f, 1e-2) << "at " << now << " s";
    }
}

TEST_F(TransformTweensTest, RockingSequenceComesBackEveryLoop) {
    // Tilt about the local x axis, tilt back, rest; for ever.
    t.setLocalRotation(quatAngleAxis(30, Vec3(0, 1, 0)));
    const Quat start = t.localRotation();
    Sequence& s = tweens.sequence();
    s.append(tweenLocalRotationBy(tweens, t, Vec3(45, 0, 0), 0.75f));
    s.append(tweenLocalRotationBy(tweens, t, Vec3(-45, 0, 0), 1.5f));
    s.append(tweenLocalRotationBy(tweens, t, Vec3(0, 0, 0), 0.75f));
    s.setLoops(Tween::kForever);
    for (int loop = 0; loop < 3; ++loop) {
        run(0.375f, 3);
        const Quat expected = start * quatAngleAxis(22.5f, Vec3(1, 0, 0));
        EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), expected)), 1.0f, 1e-5) << loop;
        run(2.625f, 21);
        EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), start)), 1.0f, 1e-5) << loop;
    }
}

TEST_F(TransformTweensTest, PunchPlaysAroundTheScaleSetAfterIt) {
    t.setLocalScale(Vec3(2, 2, 2));
    punchLocalScale(tweens, t, Vec3(1, 1, 1), 0.1f);
    t.setLocalScale(Vec3(1, 1, 1));
    bool moved = false;
    for (int i = 0; i < 8; ++i) {
        world.step(1.0f / 60);
        moved = moved || t.localScale() != Vec3(1, 1, 1);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(tweens.isTweening(&t));
}

TEST_F(TransformTweensTest, PunchesInQuickSuccessionNeverResizeForGood) {
    // Taps a few frames apart, each punching the scale again: with the running punch killed
    // first (as the glass and the meter's marks do) or left to the new punch (as the pipe switch
    // does). The scale never goes further than one push from where it rests and ends there.
    const Vec3 rest(0.9f, 0.25f, 0.9f);
    const Vec3 push(0.35f, 0.35f, 0.35f);
    for (bool killFirst : {true, false})
        for (int gap : {1, 2, 3, 5, 7}) {
            SCOPED_TRACE(std::string(killFirst ? "killed first, " : "") + std::to_string(gap) +
                         " frames apart");
            t.setLocalScale(rest);
            float furthest = 0;
            for (int punch = 0; punch < 6; ++punch) {
                if (killFirst && tweens.isTweening(&t)) {
                    tweens.kill(&t);
                    // A punch stopped part way springs straight back to where it rests.
                    EXPECT_EQ(t.localScale(), rest);
                }
                punchLocalScale(tweens, t, push, 0.3f);
                for (int f = 0; f < gap; ++f) {
                    world.step(1.0f / 60);
                    furthest = std::max(furthest, glm::length(t.localScale() - rest));
                }
            }
            run(0.5f, 30);
            EXPECT_FALSE(tweens.isTweening(&t));
            EXPECT_EQ(t.localScale(), rest);
            EXPECT_GT(furthest, 0.5f * glm::length(push));
            EXPECT_LE(furthest, glm::length(push) * 1.0001f);
        }
}

TEST_F(TransformTweensTest, AScaleSetAfterAPunchWasKilledIsWhereTheNextOnePlays) {
    // Killing a punch puts the scale back at once; what is set afterwards stands.
    t.setLocalScale(Vec3(1, 1, 1));
    punchLocalScale(tweens, t, Vec3(0.5f, 0.5f, 0.5f), 0.3f);
    run(0.05f, 3);
    tweens.kill(&t);
    EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));
    t.setLocalScale(Vec3(2, 2, 2));
    punchLocalScale(tweens, t, Vec3(0.5f, 0.5f, 0.5f), 0.3f);
    run(0.1f, 6);
    EXPECT_NE(t.localScale(), Vec3(2, 2, 2));
    run(0.3f, 18);
    EXPECT_EQ(t.localScale(), Vec3(2, 2, 2));
}

TEST_F(TransformTweensTest, GameTimeStopsWithTheTimeScaleRealTimeDoesNot) {
    Transform& other = world.createObject("Other").transform();
    tweenLocalPositionX(tweens, t, 1, 1);
    tweenLocalPositionX(tweens, other, 1, 1).setUnscaledTime();
    world.time().timeScale = 0;
    run(0.5f, 5);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    EXPECT_NEAR(other.localPosition().x, 0.5f, 1e-5);
}

TEST_F(TransformTweensTest, DestroyedObjectEndsItsTweensSilently) {
    SceneObject& doomed = world.createObject("Doomed");
    int calls = 0;
    tweenLocalPositionX(tweens, doomed.transform(), 10, 1).onComplete([&] { ++calls; });
    Sequence& s = tweens.sequence();
    s.append(tweenLocalScale(tweens, doomed.transform(), Vec3(3, 3, 3), 1));
    s.join(tweenLocalPositionY(tweens, t, 4, 1));
    s.onComplete([&] { ++calls; });
    run(0.5f, 5);
    world.destroy(doomed);
    world.step(0.1f);  // the object goes at the end of this frame
    const float y = t.localPosition().y;
    run(1.0f, 5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_EQ(t.localPosition().y, y);  // stopped with the sequence
    EXPECT_LT(y, 4.0f);
}

TEST_F(TransformTweensTest, KillByTransformKeepsThePose) {
    tweenLocalPositionX(tweens, t, 10, 1);
    tweenLocalScale(tweens, t, Vec3(5, 5, 5), 1).setDelay(0.25f);
    run(0.5f, 5);
    ASSERT_TRUE(tweens.isTweening(&t));
    EXPECT_EQ(tweens.kill(&t), 2);
    const Vec3 position = t.localPosition(), scale = t.localScale();
    run(1.0f, 5);
    EXPECT_EQ(t.localPosition(), position);
    EXPECT_EQ(t.localScale(), scale);
    EXPECT_NEAR(position.x, 5.0f, 1e-4);
}

}  // namespace
}  // namespace rv
