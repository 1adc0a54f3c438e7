/*
 * The first controller created registers itself and is kept across loads; a later one destroys its
 * own object and leaves _instance unchanged.
 */
#include "core/manager/managers_controller.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Tavo::Core::Manager {

rv::Ref<ManagersController> ManagersController::_instance;

void ManagersController::onCreate() {
    if (_instance) {
        world().destroy(object());
        return;
    }
    _instance.reset(this);
    world().keepAcrossLoads(object());
}

}  // namespace Tavo::Core::Manager
