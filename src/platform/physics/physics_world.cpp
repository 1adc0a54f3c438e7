/*
 * Fronts the rigid world for the rest of the scene and turns trigger overlaps into enter messages.
 * Registration, gravity and queries pass on to RigidWorld. A step simulates first, then hands the
 * resulting overlaps to TriggerPairs and delivers the pairs it returns as newly entered, so
 * handlers run after the step's poses are in the transforms.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_pairs.h"

namespace rv {

PhysicsWorld::PhysicsWorld(World& world)
    : world_(&world),
      rigid_(std::make_unique<RigidWorld>()),
      triggers_(std::make_unique<TriggerPairs>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return rigid_->gravity();
}

void PhysicsWorld::setGravity(Vec3 g) {
    rigid_->setGravity(g);
}

void PhysicsWorld::add(Collider& c) {
    rigid_->add(c);
}

void PhysicsWorld::remove(Collider& c) {
    rigid_->remove(c);
    // Forgotten pairs count as new if the collider comes back and still overlaps.
    triggers_->forget(c);
}

void PhysicsWorld::add(Rigidbody& r) {
    rigid_->add(r);
}

void PhysicsWorld::remove(Rigidbody& r) {
    rigid_->remove(r);
}

void PhysicsWorld::physicsStep(float dt) {
    // The negated test turns away a NaN step as well as zero and negative ones.
    if (!(dt > 0)) return;
    rigid_->step(dt);
    deliverEntries();
}

void PhysicsWorld::deliverEntries() {
    const std::vector<TriggerPairs::Pair> entered = triggers_->update(rigid_->triggerOverlaps());
    if (entered.empty()) return;
    // Receivers are gathered first: a handler may add, disable or destroy components.
    struct Delivery {
        Ref<Component> receiver;
        Ref<Collider> other;
    };
    std::vector<Delivery> deliveries;
    auto tell = [&](Collider& self, Collider& other) {
        // A collider on a child of its body informs the child's components and the body's; on the
        // body's own object the list stays at one, so no component is told twice.
        std::vector<SceneObject*> objects{&self.object()};
        if (Rigidbody* body = self.attachedRigidbody(); body && &body->object() != &self.object())
            objects.push_back(&body->object());
        for (SceneObject* o : objects)
            for (const auto& c : o->components())
                deliveries.push_back({Ref<Component>(c.get()), Ref<Collider>(&other)});
    };
    for (const auto& [a, b] : entered) {
        tell(*a, *b);
        tell(*b, *a);
    }
    // Earlier handlers may have destroyed either end by now; a null reference drops that delivery.
    for (const Delivery& d : deliveries)
        if (Component* receiver = d.receiver.get())
            if (Collider* other = d.other.get()) world_->deliverTriggerEnter(*receiver, *other);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           LayerMask layers, TriggerHits triggers) {
    return rigid_->raycast(origin, direction, maxDistance, hit, layers, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask layers,
                                                   TriggerHits triggers) {
    // The default rotation and half extents play no part for a sphere.
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return rigid_->overlap(s, layers, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                LayerMask layers, TriggerHits triggers) {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return rigid_->overlap(s, layers, triggers);
}

std::vector<PlacedCollider> PhysicsWorld::colliders(TriggerHits triggers) {
    return rigid_->colliders(triggers);
}

}  // namespace rv
