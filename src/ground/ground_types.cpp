/*
 * Ties the ground's settings asset and components to text names, so that the type registry can
 * find each type and set its listed members by name. One function makes all the registrations on
 * the registry it is given and keeps no state of its own. Each entry pairs a string with a member
 * pointer. The strings are separate from the C++ identifiers, so renaming a member leaves its
 * registered name as it was.
 */
#include "ground/ground_types.h"

#include "ground/ground_quads.h"
#include "ground/settings_so.h"
#include "ground/spline_collider.h"
#include "ground/spline_ground.h"
#include "ground/spline_icons.h"
#include "ground/spline_lines.h"
#include "ground/start_limits.h"
#include "ground/touch_control.h"
#include "platform/physics/layer_mask_field.h"
#include "platform/scene/reflection.h"

namespace Ground {

// Members left out of a chain are not reachable by name through these registrations; they keep
// their C++ initialisers until code sets them.
void RegisterGroundTypes(rv::TypeRegistry& r) {
    r.asset<SettingsSO>("SettingsSO")
        .field("mobileBuild", &SettingsSO::mobileBuild)
        .field("pointExtensionMax", &SettingsSO::pointExtensionMax)
        .field("xMovementLimit_Neigbors", &SettingsSO::xMovementLimit_Neigbors)
        .field("showGroundPoints", &SettingsSO::showGroundPoints)
        .field("showGroundLines", &SettingsSO::showGroundLines)
        .field("showFps", &SettingsSO::showFps)
        .field("yPositionOffset", &SettingsSO::yPositionOffset)
        .field("zPosition", &SettingsSO::zPosition)
        .field("initialMeterPositionX", &SettingsSO::initialMeterPositionX)
        .field("initialMeterMoveDuration", &SettingsSO::initialMeterMoveDuration)
        .field("arrowMoveDuration", &SettingsSO::arrowMoveDuration)
        .field("arrowMoveDelay", &SettingsSO::arrowMoveDelay)
        .field("confettiDelay", &SettingsSO::confettiDelay)
        .field("UIDelay", &SettingsSO::UIDelay)
        .field("ease", &SettingsSO::ease);

    // An enumerator needs an entry here to have a registered name, so a new one must be added to
    // the list as well as to the enum.
    r.enumeration<TouchControl::PointSelection>(
        {{"splineIcon", TouchControl::PointSelection::splineIcon},
         {"nearestPoint", TouchControl::PointSelection::nearestPoint}});
    r.enumeration<TouchControl::BasePoint>(
        {{"originalPoint", TouchControl::BasePoint::originalPoint},
         {"adjacentPoint", TouchControl::BasePoint::adjacentPoint}});
    // Besides its fields, this type hands the registry CheckStartLimits as its check.
    r.component<TouchControl>("TouchControl")
        .field("settings", &TouchControl::settings)
        .field("pointSelection", &TouchControl::pointSelection)
        .field("basePoint", &TouchControl::basePoint)
        .field("pointLayer", &TouchControl::pointLayer)
        .field("raycastRange", &TouchControl::raycastRange)
        .field("distanceBeforeControl", &TouchControl::distanceBeforeControl)
        .field("minReachPoints", &TouchControl::minReachPoints)
        .field("ground", &TouchControl::ground)
        .field("goal", &TouchControl::goal)
        .field("goalOffset", &TouchControl::goalOffset)
        .field("immovablePointsIndexes", &TouchControl::immovablePointsIndexes)
        .field("_splineIcons", &TouchControl::_splineIcons)
        .check(CheckStartLimits);

    // Only the tuning values are listed. The placement points, the bodies and the collider count
    // are rebuilt by onFirstFrame from the spline as it then stands.
    r.component<SplineCollider>("SplineCollider")
        .field("offsetY", &SplineCollider::offsetY)
        .field("thickness", &SplineCollider::thickness)
        .field("width", &SplineCollider::width)
        .field("length", &SplineCollider::length);

    r.component<GroundQuads>("GroundQuads")
        .field("quad", &GroundQuads::quad)
        .field("quadZero", &GroundQuads::quadZero)
        .field("quadOne", &GroundQuads::quadOne)
        .field("quadEnd", &GroundQuads::quadEnd)
        .field("offsetY", &GroundQuads::offsetY);
    // With connectedSpline unset, both onEnable and onFrame return early, so the two filler
    // switches have no effect.
    r.component<SplineGround>("SplineGround")
        .field("connectedSpline", &SplineGround::connectedSpline)
        .field("enableFillerLeft", &SplineGround::enableFillerLeft)
        .field("enableFillerRight", &SplineGround::enableFillerRight);
    // There are no fields to set: the component takes its two end pieces from children 0 and 1 of
    // its object, so the order of the children matters.
    r.component<EndCylinders>("EndCylinders");
    r.component<GroundMaskMove>("GroundMaskMove")
        .field("time", &GroundMaskMove::time)
        .field("xPos", &GroundMaskMove::xPos);
    r.component<SplineLines>("SplineLines")
        .field("settings", &SplineLines::settings)
        .field("line", &SplineLines::line);

    // splinePoints and immovablePoints are not listed, so code has to supply them at run time.
    r.component<SplineIcons>("SplineIcons")
        .field("settings", &SplineIcons::settings)
        .field("splineIcon", &SplineIcons::splineIcon)
        .field("lastPointXOffset", &SplineIcons::lastPointXOffset)
        .field("upscale", &SplineIcons::upscale)
        .field("duration", &SplineIcons::duration)
        .field("color", &SplineIcons::color)
        .field("ease", &SplineIcons::ease)
        .field("minScreenSize", &SplineIcons::minScreenSize);
}

}  // namespace Ground
