/*
 * Describes CameraSwitch and CameraFollow to the type registry by pairing each field's name with a
 * pointer to its member. RegisterCameraTypes only fills the registry it is given, so it creates no
 * component and keeps no state of its own.
 */
#include "camera/camera_types.h"

#include "camera/camera_follow.h"
#include "camera/camera_switch.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/scene/reflection.h"

void RegisterCameraTypes(rv::TypeRegistry& r) {
    r.component<CameraSwitch>("CameraSwitch")
        .field("settings", &CameraSwitch::settings)
        .field("timeBeforeSwitch", &CameraSwitch::timeBeforeSwitch)
        .field("playBoundsMin", &CameraSwitch::playBoundsMin)
        .field("playBoundsMax", &CameraSwitch::playBoundsMax)
        .field("goalBoundsMin", &CameraSwitch::goalBoundsMin)
        .field("goalBoundsMax", &CameraSwitch::goalBoundsMax)
        .field("endBoundsMin", &CameraSwitch::endBoundsMin)
        .field("endBoundsMax", &CameraSwitch::endBoundsMax)
        .field("frameFill", &CameraSwitch::frameFill)
        .field("frameTopClear", &CameraSwitch::frameTopClear)
        .field("playFollow", &CameraSwitch::playFollow)
        .field("playFollowWidth", &CameraSwitch::playFollowWidth);
    // The member pointers are checked when this is built, but the strings are not: renaming a
    // member gives an error here, while a changed string goes unnoticed by the compiler.
    r.component<CameraFollow>("CameraFollow")
        .field("solver", &CameraFollow::solver)
        .field("distanceBeforeMove", &CameraFollow::distanceBeforeMove)
        .field("followSpeedX", &CameraFollow::followSpeedX)
        .field("followSpeedY", &CameraFollow::followSpeedY)
        .field("XPosOffset", &CameraFollow::XPosOffset)
        .field("YPosOffset", &CameraFollow::YPosOffset)
        .field("XPosMax", &CameraFollow::XPosMax)
        .field("boxSize", &CameraFollow::boxSize);
}
