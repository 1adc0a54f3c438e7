// World size of a box collider: measured along the box's own axes, through every scale.
#include "core/utils/collider_helper.h"

#include <gtest/gtest.h>

#include "core/core_test_support.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

namespace {

using Tavo::Core::Scripts::Helper::Utils::ColliderHelper;

// Checks the world size reported for a box collider against hand-worked edge lengths. Each row
// describes a box and its parent; the test body builds the pair in a fresh world, copies the row
// into the transforms and the collider, and compares the result within a tolerance.
struct BoxCase {
    const char* name;
    rv::Vec3 size;
    rv::Vec3 center;
    rv::Vec3 scale;
    rv::Vec3 eulerDegrees;
    rv::Vec3 parentScale;
    rv::Vec3 expected;
};

struct WorldSizeTest : ::testing::TestWithParam<BoxCase> {};

TEST_P(WorldSizeTest, MeasuresEachEdgeInTheWorld) {
    rv::Log::setEcho(false);
    const BoxCase& c = GetParam();
    rv::World world;
    rv::SceneObject& parent = world.createObject("Parent");
    // The parent and the box both stand away from the origin, yet no expected size allows for it:
    // position must not leak into the result.
    parent.transform().setPosition({7, -3, 2});
    parent.transform().setLocalScale(c.parentScale);
    rv::SceneObject& o = world.createObject("Box");
    o.transform().setParent(&parent.transform(), false);
    // The pose is set after parenting and in local terms, so the row's scale and angles apply
    // inside the parent's scale.
    o.transform().setLocalPosition({1, 1, 1});
    o.transform().setLocalScale(c.scale);
    o.transform().setLocalEulerAngles(c.eulerDegrees);
    auto& box = o.addComponent<rv::BoxCollider>();
    box.size = c.size;
    box.center = c.center;
    coretest::expectNear(ColliderHelper::GetWorldSize(box), c.expected);
}

// In ScaledAndTurnedAboutY the x edge is 2 * 3 = 6 and stays in x, although the turn lays it along
// world z; world-aligned bounds would give (1, 1, 6). NegativeScale expects a length, 2, not -2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, WorldSizeTest,
    ::testing::Values(
        BoxCase{"Plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}},
        BoxCase{"ScaledAndTurnedAboutY",
                {2, 1, 1},
                {0, 0, 0},
                {3, 1, 1},
                {0, 90, 0},
                {1, 1, 1},
                {6, 1, 1}},
        BoxCase{"NegativeScale", {1, 1, 1}, {0, 0, 0}, {-2, 1, 1}, {0, 0, 0}, {1, 1, 1}, {2, 1, 1}},
        BoxCase{"OffCentre", {1, 2, 3}, {5, -4, 2}, {2, 2, 2}, {30, 10, 70}, {1, 1, 1}, {2, 4, 6}},
        // Turned 90 degrees about z inside a parent scaled (2, 3, 4): the box's x edge lies
        // along the parent's y axis.
        BoxCase{"TurnedInsideAScaledParent",
                {1, 1, 1},
                {0, 0, 0},
                {1, 1, 1},
                {0, 0, 90},
                {2, 3, 4},
                {3, 2, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
