// Widening a view so that a range of world x fits across a screen of any shape.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

// Where world x lands across a view of `size` (pixels from the left) for a camera at `eye`
// looking along +z with the given vertical field of view.
float screenX(float fieldOfView, rv::Vec3 eye, float x, float z, rv::Vec2 size) {
    rv::World world;
    rv::SceneObject& o = world.createObject("Camera");
    o.transform().setPosition(eye);
    rv::Camera& c = o.addComponent<rv::Camera>();
    c.fieldOfView = fieldOfView;
    return c.worldToScreenPoint({x, eye.y, z}, size).x;
}

TEST(FieldOfViewToShowWidth, NarrowScreensOpenUntilTheFartherEndTouchesTheEdge) {
    struct Case {
        const char* what;
        rv::Vec3 eye;
        float minX, maxX;
        rv::Vec2 size;
    };
    const Case cases[] = {
        {"upright phone, centred", {0, 3, -33}, -9, 9, {390, 844}},
        {"upright phone, eye right of the middle", {3.6f, 3, -33}, -8.7f, 10.1f, {390, 844}},
        {"square screen, eye left of the range", {-12, 0, -10}, -8, 8, {500, 500}},
    };
    for (const Case& c : cases) {
        const float fov =
            rv::fieldOfViewToShowWidth(50, c.size.x / c.size.y, c.eye, c.minX, c.maxX, 0);
        EXPECT_GT(fov, 50.0f) << c.what;
        const float left = screenX(fov, c.eye, c.minX, 0, c.size);
        const float right = screenX(fov, c.eye, c.maxX, 0, c.size);
        EXPECT_GE(left, -0.01f) << c.what;
        EXPECT_LE(right, c.size.x + 0.01f) << c.what;
        // As wide as needed, no wider: one end sits on its edge.
        EXPECT_NEAR(std::min(left, c.size.x - right), 0.0f, 0.05f) << c.what;
        // At the authored lens the same range did not fit.
        const float l50 = screenX(50, c.eye, c.minX, 0, c.size);
        const float r50 = screenX(50, c.eye, c.maxX, 0, c.size);
        EXPECT_TRUE(l50 < 0 || r50 > c.size.x) << c.what;
    }
}

TEST(FieldOfViewToShowWidth, KeepsTheAuthoredLensWhenTheRangeFitsOrMeansNothing) {
    struct Case {
        const char* what;
        float aspect;
        rv::Vec3 eye;
        float minX, maxX, planeZ;
    };
    const Case cases[] = {
        {"sideways phone: the range fits already", 844.0f / 390.0f, {0, 3, -33}, -9, 9, 0},
        {"empty range", 390.0f / 844.0f, {0, 3, -33}, 9, -9, 0},
        {"plane behind the eye", 390.0f / 844.0f, {0, 3, 5}, -9, 9, 0},
        {"plane through the eye", 390.0f / 844.0f, {0, 3, 0}, -9, 9, 0},
        {"no screen", 0.0f, {0, 3, -33}, -9, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(rv::fieldOfViewToShowWidth(50, c.aspect, c.eye, c.minX, c.maxX, c.planeZ),
                        50.0f)
            << c.what;
    // A range far wider than any lens can show opens as far as a perspective view goes, no
    // further.
    EXPECT_FLOAT_EQ(rv::fieldOfViewToShowWidth(50, 0.1f, {0, 0, -1}, -1e6f, 1e6f, 0), 179.0f);
}

}  // namespace

TEST(EyeToFrame, TheRectangleFillsTheBindingAxisAndFitsTheOther) {
    // From an upright phone to a wide monitor, a wide level and a tall one.
    const rv::Vec2 screens[] = {{390, 910},  {390, 844}, {768, 1024}, {800, 800},
                                {1280, 720}, {844, 390}, {2100, 900}};
    const std::pair<rv::Vec2, rv::Vec2> rects[] = {{{-12, -3}, {18, 7}}, {{2, -1}, {6, 9}}};
    for (rv::Vec2 size : screens)
        for (const auto& [lo, hi] : rects) {
            rv::World world;
            rv::SceneObject& o = world.createObject("Camera");
            rv::Camera& c = o.addComponent<rv::Camera>();
            c.fieldOfView = 50;
            o.transform().setPosition(rv::eyeToFrame(lo, hi, 0, 50, size.x / size.y, 0.9f));
            const rv::Vec3 a = c.worldToScreenPoint({lo.x, lo.y, 0}, size);
            const rv::Vec3 b = c.worldToScreenPoint({hi.x, hi.y, 0}, size);
            const float fillX = (b.x - a.x) / size.x, fillY = (b.y - a.y) / size.y;
            EXPECT_GE(a.x, 0) << size.x << "x" << size.y;
            EXPECT_GE(a.y, 0) << size.x << "x" << size.y;
            EXPECT_LE(b.x, size.x) << size.x << "x" << size.y;
            EXPECT_LE(b.y, size.y) << size.x << "x" << size.y;
            EXPECT_NEAR(std::max(fillX, fillY), 0.9f, 1e-3f) << size.x << "x" << size.y;
        }
}
