#pragma once
// The physics service: rigid bodies, colliders, triggers and queries of one world.
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/query_types.h"
#include "platform/scene/world.h"

namespace rv {

class Collider;
class Rigidbody;
class RigidWorld;
class TriggerPairs;

/// Steps the rigid world once per fixed step, after the components' physics steps: kinematic
/// moves, dynamic bodies under gravity and contacts, their poses written back to the transforms,
/// then trigger entries. Queries see the scene as it is when they are asked (transforms moved
/// since the last step included).
///
/// Trigger entries: a trigger collider and another collider (trigger or not) that start to
/// overlap are reported once, to every component on both colliders' objects (and on the objects
/// of the bodies they belong to, when those differ), as long as at least one of the two belongs
/// to a Rigidbody of any kind. Two static colliders never report; neither do two colliders of
/// one body. A pair that stays is not reported again; one that parts and meets again is, and so
/// is one whose collider was disabled and enabled again.
class PhysicsWorld : public Service {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// The world's physics service, made on first use.
    static PhysicsWorld& of(World& world) { return world.service<PhysicsWorld>(); }

    /// Metres per second squared; (0, -9.81, 0) by default.
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    void physicsStep(float dt) override;

    /// The nearest collider along the ray within maxDistance metres (direction need not be unit
    /// length). Colliders the ray starts inside are not hit.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 LayerMask layers = LayerMask::raycastDefault(),
                 TriggerHits triggers = TriggerHits::Ignore);
    /// Colliders that overlap the sphere, each once.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius,
                                         LayerMask layers = LayerMask::everything(),
                                         TriggerHits triggers = TriggerHits::Ignore);
    /// Colliders that overlap the box (half edge lengths, turned by `rotation`), each once.
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents,
                                      Quat rotation = Quat(1, 0, 0, 0),
                                      LayerMask layers = LayerMask::everything(),
                                      TriggerHits triggers = TriggerHits::Ignore);
    /// Every collider in the world with its shape in world space, in the order they came in.
    std::vector<PlacedCollider> colliders(TriggerHits triggers = TriggerHits::Ignore);

    // Colliders and bodies enter while enabled on an active object (their onEnable and
    // onDisable call these).
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& r);
    void remove(Rigidbody& r);

  private:
    void deliverEntries();

    World* world_;
    std::unique_ptr<RigidWorld> rigid_;
    std::unique_ptr<TriggerPairs> triggers_;
};

}  // namespace rv
