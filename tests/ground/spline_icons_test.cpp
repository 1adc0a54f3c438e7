// The drag handles: placement with the settings' offsets, visibility, and the popup on press.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_types.h"
#include "ground/spline_icons.h"
#include "ground_fixture.h"
#include "platform/assets/assets.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/reflection.h"
#include "support/near.h"

using groundtest::TouchFixture;

namespace {

struct IconsFixture : TouchFixture {
    SplineIcons* icons = nullptr;
    IconsFixture() {
        rv::TypeRegistry::global()
            .component<rv::SpriteRenderer>("SpriteRenderer")
            .field("color", &rv::SpriteRenderer::color);
        auto handle = rv::Assets::of(world).addTemplate(
            "Test/Handle",
            rv::Json::parse(R"({"name": "Handle", "scale": [0.4, 0.4, 0.4], "layer": 8,
                "components": [{"type": "SpriteRenderer", "color": [1, 0.5, 0, 1]},
                               {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}]})"));
        rv::SceneObject& o = world.createObject("SplineIcons");
        icons = &o.addComponent<SplineIcons>();
        icons->settings = settings;
        icons->splineIcon = handle;
    }
    TouchControl& startWithIcons(
        TouchControl::PointSelection mode = TouchControl::PointSelection::nearestPoint) {
        addTouch(mode);
        touch->pointLayer = rv::LayerMask::only(8);
        touch->_splineIcons.reset(icons);
        frame();
        return *touch;
    }
    rv::Transform& handle(int k) { return *icons->transform().child(k); }
    rv::SpriteRenderer& sprite(int k) {
        return *handle(k).object().getComponent<rv::SpriteRenderer>();
    }
};

using rv::test::expectNear;

TEST(SplineIconsTest, OneHandlePerPointPlacedWithTheOffsets) {
    IconsFixture f;
    f.addSplineAt({4, 2}, 2.0f);
    f.splines[0]->setPoint(1, [&] {
        auto p = f.splines[0]->getPoint(1);
        p.setPosition({2, 1, 0});
        return p;
    }());
    f.startWithIcons();
    ASSERT_EQ(f.icons->transform().childCount(), 2);
    expectNear(f.handle(0).position(), {3, 1.5f, -1.25f});
    expectNear(f.handle(1).position(), {2, 0.5f, -1.25f});
    EXPECT_EQ(f.icons->OrigSize(), rv::Vec3(0.4f));
    EXPECT_EQ(f.icons->OrigColor(), rv::Color(1, 0.5f, 0, 1));
}

TEST(SplineIconsTest, VisibilityFollowsTheSettingAndImmovablePointsStayHidden) {
    IconsFixture f;
    f.addSplineAt({4, 2, 0});
    TouchControl& t = f.startWithIcons();
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(f.sprite(k).enabled());
    // Hidden handles do not stop a drag by nearest point.
    f.press({2, 0});
    f.frame();
    EXPECT_EQ(t.NearestPointIndex(), 1);
    f.release({2, 0});
    f.frame();

    f.settings->showGroundPoints = true;
    t.immovablePointsIndexes = {1};
    f.icons->immovablePoints = {1};
    f.icons->SetIconPosition();
    EXPECT_TRUE(f.sprite(0).enabled());
    EXPECT_FALSE(f.sprite(1).enabled());
    EXPECT_TRUE(f.sprite(2).enabled());
}

TEST(SplineIconsTest, PressPopsTheHandleWithOvershootAndReleaseBringsItBack) {
    IconsFixture f;
    f.addSplineAt({4, 2, 0});
    f.startWithIcons();
    f.press({2, 0});
    float largest = 0;
    for (int i = 0; i < 15; ++i) {  // 0.25 s
        f.frame();
        largest = std::max(largest, f.handle(1).localScale().x);
    }
    EXPECT_GT(largest, 0.4f * 1.5f + 0.01f);  // OutBack overshoots
    EXPECT_NEAR(f.handle(1).localScale().x, 0.6f, 1e-4f);
    EXPECT_EQ(f.sprite(1).color, rv::Color::white());
    EXPECT_EQ(f.handle(0).localScale(), rv::Vec3(0.4f));  // only the held one
    f.release({2, 0});
    for (int i = 0; i < 15; ++i)
        f.frame();
    EXPECT_NEAR(f.handle(1).localScale().x, 0.4f, 1e-4f);
    EXPECT_EQ(f.sprite(1).color, rv::Color(1, 0.5f, 0, 1));
}

TEST(SplineIconsTest, InHandleModeAPressOnAHandleDragsItsPoint) {
    IconsFixture f;
    f.addSplineAt({8, 6, 4}, 1.0f);
    f.addSplineAt({4, 2, 0, -2});
    TouchControl& t = f.startWithIcons(TouchControl::PointSelection::splineIcon);
    t.immovablePointsIndexes = {3};
    f.world.step(0.02f);  // the handles' colliders enter the physics world
    auto tapHandle = [&](int k) {
        const rv::Vec3 s =
            f.camera->worldToScreenPoint(f.handle(k).position(), f.world.input().screenSize());
        f.world.input().pointerPress({s.x, s.y});
        f.frame();
    };
    tapHandle(5);  // global 5 = spline 1, local 2 (at x = 0)
    EXPECT_EQ(t.ActivePointIndex(), 5);
    EXPECT_EQ(t.activeSplineIndex, 1);
    EXPECT_EQ(t.NearestPointIndex(), 2);
    const rv::Vec3 start = f.pointOf(1, 2);
    f.move({0.0f, -2.0f});
    for (int i = 0; i < 120; ++i)
        f.frame();
    EXPECT_LT(f.pointOf(1, 2).y, start.y - 1.0f);  // it follows the pointer down
    f.release({0.0f, -2.0f});
    f.frame();
    EXPECT_EQ(t.NearestPointIndex(), -1);
    // An immovable point's handle cannot be picked; a press on nothing picks nothing.
    tapHandle(3);
    EXPECT_EQ(t.NearestPointIndex(), -1);
    f.release({0, 0});
    f.frame();
    f.press({-20, 20});
    f.frame();
    EXPECT_EQ(t.NearestPointIndex(), -1);
}

TEST(SplineIconsTest, InHandleModeAPressWithinAThumbsReachOfASmallHandleGrabsIt) {
    // The handles are far smaller on the screen than a fingertip: a press beside one, within
    // the touch control's reach in points, grabs its point; a press beyond that reach, even on
    // the ground near the point, grabs nothing.
    IconsFixture f;
    f.addSplineAt({4, 0, -4});
    TouchControl& t = f.startWithIcons(TouchControl::PointSelection::splineIcon);
    f.world.step(0.02f);  // the handles' colliders enter the physics world
    const rv::Vec2 screen = f.world.input().screenSize();
    const rv::Vec3 at = f.camera->worldToScreenPoint(f.handle(1).position(), screen);
    const float reach = t.minReachPoints * f.world.input().pointScale();
    struct Case {
        float offset;  // pixels below the handle's middle
        int grabbed;   // local index, -1 for none
    };
    for (const Case c : {Case{0.6f * reach, 1}, Case{0.95f * reach, 1}, Case{1.3f * reach, -1}}) {
        f.world.input().pointerPress({at.x, at.y - c.offset});
        f.frame();
        EXPECT_EQ(t.NearestPointIndex(), c.grabbed) << c.offset << " px below the handle";
        f.world.input().pointerRelease({at.x, at.y - c.offset});
        f.frame();
    }
}

TEST(SplineIconsTest, InHandleModeAThumbBesideAHandleTakesIt) {
    // A press that misses the handle's own collider but lands within minReachPoints of it on
    // screen takes its point; one further off, or beside a pinned point's handle, takes none.
    IconsFixture f;
    f.addSplineAt({4, 2, 0, -2});
    TouchControl& t = f.startWithIcons(TouchControl::PointSelection::splineIcon);
    t.immovablePointsIndexes = {3};
    f.world.step(0.02f);
    const rv::Vec2 size = f.world.input().screenSize();
    auto pressBeside = [&](int k, float points) {
        const rv::Vec3 s = f.camera->worldToScreenPoint(f.handle(k).position(), size);
        f.world.input().pointerPress({s.x, s.y + points * f.world.input().pointScale()});
        f.frame();
        const int taken = t.NearestPointIndex() < 0 ? -1 : t.ActivePointIndex();
        f.world.input().pointerRelease({s.x, s.y});
        f.frame();
        return taken;
    };
    // The handle's collider is 0.2 across here: 20 points is well off it.
    const float across = std::abs(
        f.camera->worldToScreenPoint(f.handle(1).position() + rv::Vec3(0.2f, 0, 0), size).x -
        f.camera->worldToScreenPoint(f.handle(1).position(), size).x);
    ASSERT_LT(across, 20.0f);
    EXPECT_EQ(pressBeside(1, 20.0f), 1);
    EXPECT_EQ(pressBeside(1, 30.0f), -1);
    EXPECT_EQ(pressBeside(3, 20.0f), -1);
}

TEST(SplineIconsTest, InHandleModeAJointIsTakenByItsMovableTwin) {
    // Where two splines join, the second one's first point lies on the first one's last and is
    // pinned (it follows its twin): a press on the joint takes the twin, whichever of the two
    // handles the ray meets.
    for (const int pinned : {2, 3}) {
        IconsFixture f;
        f.addSplineAt({4, 2, 0});
        f.addSplineAt({0, -2, -4});
        TouchControl& t = f.startWithIcons(TouchControl::PointSelection::splineIcon);
        t.immovablePointsIndexes = {pinned};
        f.world.step(0.02f);
        const rv::Vec3 s =
            f.camera->worldToScreenPoint(f.handle(2).position(), f.world.input().screenSize());
        f.world.input().pointerPress({s.x, s.y});
        f.frame();
        EXPECT_GE(t.NearestPointIndex(), 0) << "pinned " << pinned;
        EXPECT_EQ(t.ActivePointIndex(), pinned == 2 ? 3 : 2);
    }
}

}  // namespace
