/*
 * Fills the type registry by calling one registration function per part of the game, so a new type
 * normally goes into its own part's function rather than here.
 */
#include "game/game_types.h"

#include "camera/camera_types.h"
#include "core/manager/managers_controller.h"
#include "core/setting/tavo_core_setting.h"
#include "goal/goal_types.h"
#include "ground/ground_types.h"
#include "levelflow/levelflow_types.h"
#include "platform/scene/reflection.h"
#include "platform/types/platform_types.h"
#include "props/props_types.h"

namespace Game {

void RegisterTypes(rv::TypeRegistry& registry) {
    rv::registerPlatformTypes(registry);

    using namespace Tavo::Core;
    // The string is the name the type is registered under, so renaming the class alone leaves it
    // unchanged.
    registry.component<Manager::ManagersController>("ManagersController");
    registry.asset<Setting::TavoCoreAudioSetting>("TavoCoreAudioSetting");
    registry.asset<Setting::TavoCoreDevSetting>("TavoCoreDevSetting");

    Ground::RegisterGroundTypes(registry);
    RegisterPropsTypes(registry);
    RegisterCameraTypes(registry);
    RegisterGoalTypes(registry);
    RegisterLevelFlowTypes(registry);
}

}  // namespace Game
