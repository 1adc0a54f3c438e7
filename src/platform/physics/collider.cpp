/*
 * Turns a collider's local settings into a world-space shape and registers the collider with its
 * world's physics service while it is enabled. The three worldShape methods share one pose and add
 * their own scaled dimensions; nothing is cached, so each call reflects the transform as it
 * stands.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace rv {

namespace {
// The pose every shape kind shares: the centre through the full transform, the object's turn.
ColliderShape placed(const Collider& c, ShapeKind kind) {
    ColliderShape s;
    s.kind = kind;
    s.center = c.transform().transformPoint(c.center);
    s.rotation = c.transform().rotation();
    return s;
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    // A disabled body is passed over and the walk goes on to the parents.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* body : t->object().getComponents<Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::onEnable() {
    PhysicsWorld::of(world()).add(*this);
}

void Collider::onDisable() {
    // Looks the service up without creating it.
    if (PhysicsWorld* physics = world().findService<PhysicsWorld>()) physics->remove(*this);
}

ColliderShape BoxCollider::worldShape() const {
    ColliderShape s = placed(*this, ShapeKind::Box);
    s.halfExtents = glm::abs(size * transform().lossyScale()) * 0.5f;
    return s;
}

ColliderShape SphereCollider::worldShape() const {
    ColliderShape s = placed(*this, ShapeKind::Sphere);
    const Vec3 scale = glm::abs(transform().lossyScale());
    s.radius = std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z));
    return s;
}

ColliderShape CapsuleCollider::worldShape() const {
    ColliderShape s = placed(*this, ShapeKind::Capsule);
    const Vec3 scale = glm::abs(transform().lossyScale());
    s.axis = std::clamp(direction, 0, 2);
    const float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
    s.radius = std::abs(radius) * across;
    // With height 2 and radius 0.5 at unit scale this is 1 - 0.5 = 0.5. A height under the
    // diameter gives 0, a sphere.
    s.halfSegment = std::max(0.0f, std::abs(height) * scale[s.axis] * 0.5f - s.radius);
    return s;
}

}  // namespace rv
