#include "props/tap_ray.h"

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_events.h"

rv::SceneObject* TapRay::Hit(rv::World& world, rv::Camera* camera, float range) {
    // A tap on the user interface (a button over a bubble, say) is the interface's.
    if (!camera || world.service<rv::UiEvents>().pointerOverUi()) return nullptr;
    const rv::Input& input = world.input();
    const rv::Ray ray = camera->screenPointToRay(input.pointerPosition(), input.screenSize());
    rv::RaycastHit hit;
    if (!rv::PhysicsWorld::of(world).raycast(ray.origin, ray.direction, range, hit)) return nullptr;
    return hit.object;
}
