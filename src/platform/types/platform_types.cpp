/*
 * Passes one registry through the platform modules' registration functions in a fixed order, so a
 * single call makes all their types known.
 */
#include "platform/types/platform_types.h"

#include "platform/director/director_types.h"
#include "platform/fluid/fluid_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/scene/reflection.h"
#include "platform/sdk/sdk_types.h"
#include "platform/spline/spline_types.h"
#include "platform/text/text_types.h"
#include "platform/tween/tween_types.h"
#include "platform/ui/ui_types.h"

namespace rv {

// A module's types are registered by this call only if its function is listed here; nothing is
// discovered automatically.
void registerPlatformTypes(TypeRegistry& registry) {
    registerPhysicsTypes(registry);
    registerRenderTypes(registry);
    registerUiTypes(registry);
    registerTextTypes(registry);
    registerDirectorTypes(registry);
    registerFluidTypes(registry);
    registerSplineTypes(registry);
    registerTweenTypes(registry);
    registerSdkTypes(registry);
}

}  // namespace rv
