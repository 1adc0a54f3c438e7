/*
 * Enters the sibling collider in the world's registry on enable and keeps the index it gets. That
 * index is the key for reading back the water's pushes and for leaving again on disable.
 */
#include "platform/fluid/fluid_collider.h"

#include "platform/base/log.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace rv {

void FluidCollider::onEnable() {
    Collider* collider = getComponent<Collider>();
    if (!collider) {
        Log::warning(displayName() + ": no collider on the object for the water to meet");
        return;
    }
    index_ = FluidColliderWorld::of(world()).add(*this, *collider);
}

// An index of -1 means enabling found no collider, so there is nothing to take out.
void FluidCollider::onDisable() {
    if (index_ < 0) return;
    if (FluidColliderWorld* w = world().findService<FluidColliderWorld>()) w->remove(index_);
    index_ = -1;
}

// Zero while the shape is not registered.
Vec3 FluidCollider::lastImpulse() const {
    FluidColliderWorld* w = index_ < 0 ? nullptr : world().findService<FluidColliderWorld>();
    return w ? w->state(index_).impulse : Vec3(0.0f);
}

float FluidCollider::lastAngularImpulse() const {
    FluidColliderWorld* w = index_ < 0 ? nullptr : world().findService<FluidColliderWorld>();
    return w ? w->state(index_).angularImpulse : 0.0f;
}

}  // namespace rv
