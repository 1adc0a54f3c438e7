/*
 * Describes the collider shapes and the rigid body to the type registry, pairing each field's
 * scene-file name with its member pointer. These names are what scene files spell, so changing one
 * breaks files that use it.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/reflection.h"

namespace rv {

void registerPhysicsTypes(TypeRegistry& r) {
    r.component<BoxCollider>("BoxCollider")
        .field("isTrigger", &BoxCollider::isTrigger)
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
    r.component<SphereCollider>("SphereCollider")
        .field("isTrigger", &SphereCollider::isTrigger)
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
    // direction is stored as given; worldShape clamps it, so 5 acts as 2 (z).
    r.component<CapsuleCollider>("CapsuleCollider")
        .field("isTrigger", &CapsuleCollider::isTrigger)
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    // RigidWorld rereads these settings on each sync, so later changes take effect without adding
    // the body again.
    r.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("positionAxes", &Rigidbody::positionAxes)
        .field("rotationAxes", &Rigidbody::rotationAxes);
}

}  // namespace rv
