/*
 * Ties the names used in scene files to the members of the spline types, so one call makes all
 * three known to the registry. Renaming a string here breaks scenes that already use it.
 */
#include "platform/spline/spline_types.h"

#include "platform/scene/content_limits.h"
#include "platform/scene/reflection.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_control_point.h"
#include "platform/spline/spline_positioner.h"

namespace rv {

void registerSplineTypes(TypeRegistry& registry) {
    // The handles share the position's limits because they are absolute positions, not offsets
    // from the point.
    registry.record<SplineControlPoint>("SplineControlPoint")
        .field("position", &SplineControlPoint::position, {-kMaxSplineExtent, kMaxSplineExtent})
        .field("normal", &SplineControlPoint::normal)
        .field("size", &SplineControlPoint::size)
        .field("color", &SplineControlPoint::color)
        .field("tangent", &SplineControlPoint::tangent, {-kMaxSplineExtent, kMaxSplineExtent})
        .field("tangent2", &SplineControlPoint::tangent2, {-kMaxSplineExtent, kMaxSplineExtent});
    // The measured curve is left out, since it is rebuilt from these points on demand.
    registry.component<Spline>("Spline")
        .field("localPoints", &Spline::localPoints)
        .field("smoothTangents", &Spline::smoothTangents);
    registry.component<SplinePositioner>("SplinePositioner")
        .field("spline", &SplinePositioner::spline)
        .field("distance", &SplinePositioner::distance)
        .field("target", &SplinePositioner::target);
}

}  // namespace rv
