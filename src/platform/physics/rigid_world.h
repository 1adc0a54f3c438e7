#pragma once
// The rigid world behind PhysicsWorld: the scene's colliders and bodies mirrored into Bullet.
// Internal to the physics kind; game code goes through PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/collider_shape.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/query_types.h"

namespace rv {

class Collider;
class Rigidbody;
struct BodySlot;

/// One registered collider. A solid collider on a body is a child of the body's compound shape;
/// a static or trigger collider has a collision object of its own.
struct ColliderSlot {
    Collider* collider = nullptr;
    ColliderShape shape;  // world shape as of the last sync
    std::unique_ptr<btCollisionShape> btShape;
    BodySlot* member = nullptr;  // the body whose compound holds it
    int child = -1;              // its index in that compound
    std::unique_ptr<btCollisionObject> own;
    bool ownIsTrigger = false;
    BodySlot* mover = nullptr;  // the body it moves with (member or, for a trigger, the nearest)
};

/// One registered Rigidbody.
struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;  // the shape of a body with no solid collider
    std::vector<ColliderSlot*> members;
    bool rebuild = true;  // membership or a member's shape changed
    bool direct = false;  // the body's shape is its one member's, not the compound
    bool inWorld = false;
    bool kinematic = false;
    float mass = 0;
    Vec3 lastPosition{0, 0, 0};  // the transform's pose as last written or seen
    Quat lastRotation{1, 0, 0, 0};
    bool movedThisStep = false;
};

class RigidWorld {
  public:
    RigidWorld();
    ~RigidWorld();
    RigidWorld(const RigidWorld&) = delete;
    RigidWorld& operator=(const RigidWorld&) = delete;

    void setGravity(Vec3 g) { gravity_ = g; }
    Vec3 gravity() const { return gravity_; }

    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& r);
    void remove(Rigidbody& r);

    /// Brings Bullet up to date with the scene: shapes, attachments, poses. When `stepDt` is above
    /// zero the kinematic moves and drag of the coming step are applied too.
    void sync(float stepDt = 0);
    /// Simulates `dt` seconds as one step and writes dynamic and moved kinematic poses back.
    void step(float dt);

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, LayerMask layers,
                 TriggerHits triggers);
    /// Colliders overlapping `shape` (synced first).
    std::vector<Collider*> overlap(const ColliderShape& shape, LayerMask layers,
                                   TriggerHits triggers);
    /// Every overlapping pair of a trigger and another collider, in a fixed order, once each.
    std::vector<std::pair<Collider*, Collider*>> triggerOverlaps();
    /// Every collider with its world shape (synced first).
    std::vector<PlacedCollider> colliders(TriggerHits triggers);

    /// The collider a Bullet object (and compound child index) stands for, or nullptr.
    ColliderSlot* resolve(const btCollisionObject* object, int child) const;

  private:
    void syncCollider(ColliderSlot& s);
    void syncBody(BodySlot& b, float stepDt);
    void rebuildCompound(BodySlot& b);
    void detach(ColliderSlot& s);
    void addBodyToWorld(BodySlot& b);
    void removeBodyFromWorld(BodySlot& b);
    void writeBack();
    std::vector<Collider*> contacts(btCollisionObject& probe, LayerMask layers,
                                    TriggerHits triggers);

    Vec3 gravity_{0, -9.81f, 0};
    bool staticsMoved_ = false;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    // Registration order is kept so that a run does the same thing every time.
    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::unordered_map<const Collider*, ColliderSlot*> colliderIndex_;
    std::unordered_map<const Rigidbody*, BodySlot*> bodyIndex_;
};

}  // namespace rv
