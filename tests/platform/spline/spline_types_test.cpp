/*
 * Checks that instantiating an object copies its spline points and positioner settings, and that
 * references between parts of the copied tree are redirected to the copies. The original is given
 * values unlike the defaults and is wired both to its own spline and to a child marker, so a lost
 * field or a reference still aimed at the original shows up.
 */
#include "platform/spline/spline_types.h"

#include <gtest/gtest.h>

#include "platform/scene/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_positioner.h"
#include "spline_fixtures.h"

namespace rv {
namespace {

TEST(SplineTypes, CopiesOfASplineObjectCarryTheirPointsAndWiring) {
    // Has to come before instantiate, which relies on the registered types to know the fields to
    // copy.
    registerSplineTypes(TypeRegistry::global());
    World world;
    SceneObject& original = world.createObject("Ground Spline");
    SceneObject& marker = world.createObject("Marker");
    marker.transform().setParent(&original.transform(), false);
    auto& spline = original.addComponent<Spline>();
    spline.localPoints = testing::quarterCircle(2);
    spline.localPoints[1].size = 3;
    spline.localPoints[1].color = Color(1, 0, 0, 0.5f);
    auto& positioner = original.addComponent<SplinePositioner>();
    positioner.spline.reset(&spline);
    positioner.distance = 1.25f;
    positioner.setTarget(marker);

    SceneObject& copy = world.instantiate(original, nullptr);
    auto* copiedSpline = copy.getComponent<Spline>();
    auto* copiedPositioner = copy.getComponent<SplinePositioner>();
    ASSERT_NE(copiedSpline, nullptr);
    ASSERT_NE(copiedPositioner, nullptr);
    EXPECT_EQ(copiedSpline->localPoints, spline.localPoints);
    EXPECT_EQ(copiedPositioner->distance, 1.25f);
    // References inside the copied tree point into the copy.
    EXPECT_EQ(copiedPositioner->spline.get(), copiedSpline);
    ASSERT_NE(copiedPositioner->target.get(), nullptr);
    // The marker is a child of the original, so its counterpart is the copy's first child.
    // Comparing addresses rules out a link back to the original marker.
    EXPECT_EQ(&copiedPositioner->target->object(), &copy.transform().child(0)->object());
}

}  // namespace
}  // namespace rv
