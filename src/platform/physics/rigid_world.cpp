/*
 * Keeps a Bullet world in step with the scene's colliders and bodies, simulates it and answers
 * queries through it. Registration only fills slots; sync then builds or adjusts the Bullet
 * objects from the components, colliders first and bodies second. A solid collider under a body
 * joins that body's shape, while triggers and static colliders get a collision object of their
 * own. A step runs sync, the simulation, the write-back and sync again. Bullet reaches the slots
 * through user pointers, so an object must leave the Bullet world before its slot is freed.
 */
#include "platform/physics/rigid_world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace rv {

namespace {

// Broadphase groups. Triggers pair with nothing: their overlaps are measured on demand, so the
// solver never sees them. Static and kinematic objects only meet dynamic ones.
constexpr int kStaticGroup = 1;
constexpr int kKinematicGroup = 2;
constexpr int kDynamicGroup = 4;
constexpr int kTriggerGroup = 8;

// Tags in btCollisionObject::userIndex telling what its user pointer is.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// Shapes thinner than this would give Bullet degenerate geometry.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// Kinematic and dynamic bodies count a mass below this as this.
constexpr float kMinMass = 1e-3f;
// Far enough for any level; a ray's end has to be a finite point.
constexpr float kLongestRay = 1e6f;

// Uses the dimensions alone; the pose goes on the collision object or the compound child. Bullet
// holds shapes by plain pointer, so the caller must keep the result alive while an object uses it.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            // A flat box keeps a small thickness here. The smallest half extent then sets the
            // margin: 0.1 gives 0.025, and from 0.16 up the cap of 0.04 holds.
            const Vec3 h = glm::max(s.halfExtents, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // The margin lies inside the box; a small box needs a smaller one to keep its size.
            box->setMargin(std::min(kBoxMargin, 0.25f * std::min(h.x, std::min(h.y, h.z))));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
        case ShapeKind::Capsule: {
            const float r = std::max(s.radius, kMinExtent);
            // Bullet's capsule height is the distance between the cap centres, without the caps,
            // so a halfSegment of 0.5 gives 1.
            const float h = 2 * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Centre and rotation are left out because a pose can be updated in place, while a difference here
// makes syncCollider build a new Bullet shape. The comparison is exact, so the smallest change of
// scale counts.
bool sameDimensions(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

bool isTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag &&
           static_cast<const ColliderSlot*>(o->getUserPointer())->ownIsTrigger;
}

// What a query takes in: layers, triggers, and (for rays) nothing the ray starts inside.
struct QueryFilter {
    LayerMask layers;
    TriggerHits triggers;
    // Reads layer and trigger flag from the component itself, not from a copy in the slot.
    bool accepts(const ColliderSlot& s) const {
        if (!layers.contains(s.collider->object().layer())) return false;
        return triggers == TriggerHits::Include || !s.collider->isTrigger;
    }
};

struct RayFilter : btCollisionWorld::RayResultCallback {
    const RigidWorld* world;
    QueryFilter filter;
    Vec3 origin;
    ColliderSlot* slot = nullptr;
    btVector3 normal;

    // Replaces Bullet's own group and mask test. A ray carries group 1 by default, which neither a
    // static collider's mask (4) nor a trigger's (0) contains, so both would be missed. Layers
    // wait until addSingleResult, since the members of one body can lie on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return filter.triggers == TriggerHits::Include || !isTriggerObject(o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet puts the child index in m_triangleIndex. Without shape info the
        // object has one plain shape and resolve needs no index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = world->resolve(r.m_collisionObject, child);
        // A ray that starts inside a collider does not see it.
        if (!s || !filter.accepts(*s) || s->shape.signedDistance(origin) < 0)
            return m_closestHitFraction;
        slot = s;
        m_collisionObject = r.m_collisionObject;
        // Bullet reports only hits nearer than this fraction, so the last one accepted is the
        // nearest. A rejected hit leaves it unchanged, and colliders behind it can still be found.
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct ContactFilter : btCollisionWorld::ContactResultCallback {
    const RigidWorld* world;
    const btCollisionObject* probe;
    QueryFilter filter;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == probe) return false;
        return filter.triggers == TriggerHits::Include || !isTriggerObject(o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        // Points within the contact margin are not overlaps yet.
        if (cp.getDistance() > 0) return 0;
        // The probe can arrive on either side of the pair, so the other side is picked by
        // comparing objects.
        const bool aIsProbe = a->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = aIsProbe ? b : a;
        int child = aIsProbe ? indexB : indexA;
        // The wrapper also carries the child index when the contact itself does not name one.
        if (child < 0) child = other->m_index;
        ColliderSlot* s = world->resolve(other->getCollisionObject(), child);
        // Several contact points can belong to one collider; it is listed once.
        if (s && filter.accepts(*s) &&
            std::find(found.begin(), found.end(), s->collider) == found.end())
            found.push_back(s->collider);
        return 0;
    }
};

template <class T, class Map, class Key>
T* lookup(const Map& map, const Key* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

// The dynamics world borrows the other four objects by plain pointer, so they must be constructed
// before it and destroyed after it.
RigidWorld::RigidWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->setGravity(toBt(gravity_));
}

// Takes the objects out of the Bullet world while their slots still own them. Clearing body_ keeps
// a Rigidbody that outlives this world from holding a freed body.
RigidWorld::~RigidWorld() {
    for (auto& b : bodies_) {
        if (b->inWorld) removeBodyFromWorld(*b);
        b->rigidbody->body_ = nullptr;
    }
    for (auto& s : colliders_)
        if (s->own) world_->removeCollisionObject(s->own.get());
}

// --- registration -------------------------------------------------------------------------------

void RigidWorld::add(Collider& c) {
    if (colliderIndex_.count(&c)) return;
    // The slot has no Bullet object yet; the next sync creates it. Slots live on the heap because
    // the index, the bodies' member lists and Bullet's user pointers hold their addresses while
    // the vector grows.
    auto s = std::make_unique<ColliderSlot>();
    s->collider = &c;
    colliderIndex_[&c] = s.get();
    colliders_.push_back(std::move(s));
}

void RigidWorld::remove(Collider& c) {
    ColliderSlot* s = lookup<ColliderSlot>(colliderIndex_, &c);
    if (!s) return;
    // Must come before the slot is erased: the Bullet world or a body's compound may still point
    // into it.
    detach(*s);
    colliderIndex_.erase(&c);
    colliders_.erase(std::find_if(colliders_.begin(), colliders_.end(),
                                  [s](const auto& p) { return p.get() == s; }));
}

void RigidWorld::add(Rigidbody& r) {
    if (bodyIndex_.count(&r)) return;
    auto b = std::make_unique<BodySlot>();
    b->rigidbody = &r;
    // Mass 0 and the empty shape are placeholders. The first syncBody sets the real mass and puts
    // the body into the world.
    b->body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &b->empty));
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(kBodyTag);
    // Gravity is set per body on every sync, so a sleeping body never keeps a stale one.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& t = r.transform();
    b->lastPosition = t.position();
    b->lastRotation = t.rotation();
    const btTransform pose = toBt(b->lastPosition, b->lastRotation);
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    // Picks up the velocity that remove stored, so a body disabled in motion resumes with it.
    b->body->setLinearVelocity(toBt(r.velocity_));
    b->body->setAngularVelocity(toBt(r.angularVelocity_));
    r.body_ = b->body.get();
    bodyIndex_[&r] = b.get();
    bodies_.push_back(std::move(b));
}

void RigidWorld::remove(Rigidbody& r) {
    BodySlot* b = lookup<BodySlot>(bodyIndex_, &r);
    if (!b) return;
    if (b->inWorld) removeBodyFromWorld(*b);
    // Its colliders stand alone from the next sync on (or join a body further up).
    for (auto& s : colliders_) {
        if (s->member == b) {
            s->member = nullptr;
            s->child = -1;
        }
        if (s->mover == b) s->mover = nullptr;
    }
    // Saved before the slot goes, because the Bullet body holding these values is destroyed with
    // it.
    r.velocity_ = fromBt(b->body->getLinearVelocity());
    r.angularVelocity_ = fromBt(b->body->getAngularVelocity());
    r.body_ = nullptr;
    bodyIndex_.erase(&r);
    bodies_.erase(
        std::find_if(bodies_.begin(), bodies_.end(), [b](const auto& p) { return p.get() == b; }));
}

// Takes the collider out of Bullet in whichever form it is there: as a member of a body or as an
// object of its own. With neither it does nothing. The shape itself stays in btShape, so the
// caller may replace it afterwards or attach it elsewhere.
void RigidWorld::detach(ColliderSlot& s) {
    if (BodySlot* b = s.member) {
        b->members.erase(std::find(b->members.begin(), b->members.end(), &s));
        s.member = nullptr;
        s.child = -1;
        // At once: the old compound still points at this collider's shape.
        rebuildCompound(*b);
    }
    if (s.own) {
        world_->removeCollisionObject(s.own.get());
        s.own.reset();
    }
}

// --- keeping Bullet in step with the scene ------------------------------------------------------

void RigidWorld::sync(float stepDt) {
    staticsMoved_ = false;
    // Colliders go first because they mark bodies for rebuilding, and syncBody acts on that mark
    // in the same pass.
    for (auto& s : colliders_)
        syncCollider(*s);
    for (auto& b : bodies_)
        syncBody(*b, stepDt);
    // A static collider that moved or changed may have left a sleeping body in the air.
    if (staticsMoved_)
        for (auto& b : bodies_)
            if (!b->kinematic) b->body->activate(true);
    // A simulation step refreshes the broadphase boxes itself. Without one they would still
    // describe the old poses, and queries would miss colliders that have moved.
    if (stepDt <= 0) world_->updateAabbs();
}

void RigidWorld::syncCollider(ColliderSlot& s) {
    Collider& c = *s.collider;
    const ColliderShape shape = c.worldShape();
    if (!s.btShape || !sameDimensions(shape, s.shape)) {
        // Nothing may hold the old shape once it is freed.
        detach(s);
        s.btShape = makeShape(shape);
    }
    s.shape = shape;

    Rigidbody* attached = c.attachedRigidbody();
    // The mover is recorded for triggers too, though they never join the body's shape;
    // triggerOverlaps needs it to tell which body a trigger belongs to. It is null while the
    // attached body has no slot here.
    s.mover = attached ? lookup<BodySlot>(bodyIndex_, attached) : nullptr;
    BodySlot* wantMember = c.isTrigger ? nullptr : s.mover;
    if (s.member && s.member != wantMember) detach(s);
    // Bullet keeps group and mask from the moment an object is added, so a changed trigger flag
    // needs a fresh object.
    if (s.own && (wantMember || s.ownIsTrigger != c.isTrigger)) detach(s);

    if (wantMember && !s.member) {
        s.member = wantMember;
        wantMember->members.push_back(&s);
        // Rebuilding waits for syncBody, so several colliders joining in one sync cost one
        // rebuild.
        wantMember->rebuild = true;
        return;
    }
    if (wantMember) return;

    const btTransform pose = toBt(shape.center, shape.rotation);
    if (!s.own) {
        s.own = std::make_unique<btCollisionObject>();
        s.own->setCollisionShape(s.btShape.get());
        s.own->setWorldTransform(pose);
        s.own->setUserPointer(&s);
        s.own->setUserIndex(kColliderTag);
        s.ownIsTrigger = c.isTrigger;
        int flags = s.own->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.own->setCollisionFlags(flags);
        if (c.isTrigger) {
            world_->addCollisionObject(s.own.get(), kTriggerGroup, 0);
        } else {
            world_->addCollisionObject(s.own.get(), kStaticGroup, kDynamicGroup);
            staticsMoved_ = true;
        }
    } else if (!(s.own->getWorldTransform() == pose)) {
        s.own->setWorldTransform(pose);
        if (!s.ownIsTrigger) staticsMoved_ = true;
    }
}

namespace {
// A member's pose in its body's frame (the body's object, without its scale).
btTransform relativePose(const Transform& body, const ColliderShape& shape) {
    // Undoes the body's translation, then its rotation. An unrotated body at (1, 0, 0) with a
    // shape centred at (1, 2, 0) gives (0, 2, 0). Scale is already in the shape's dimensions.
    const Quat inv = glm::inverse(body.rotation());
    return toBt(inv * (shape.center - body.position()), inv * shape.rotation);
}

// The absolute value of w matters because q and -q are the same rotation. Allowing w to differ
// from 1 by 1e-5 accepts turns up to about half a degree; the origin may be off by 1e-5 metres.
bool isIdentity(const btTransform& t) {
    constexpr float kTolerance = 1e-5f;
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < kTolerance * kTolerance &&
           std::abs(std::abs(q.w()) - 1) < kTolerance;
}
}  // namespace

// Gives the body a new shape from its current members. The body leaves the world for the change
// and returns through addBodyToWorld, which recomputes the inertia for the new shape. A body that
// was not in the world stays out until syncBody adds it.
void RigidWorld::rebuildCompound(BodySlot& b) {
    const bool wasIn = b.inWorld;
    if (wasIn) removeBodyFromWorld(b);
    auto compound = std::make_unique<btCompoundShape>();
    const Transform& t = b.rigidbody->transform();
    for (size_t i = 0; i < b.members.size(); ++i) {
        // The child index equals the place in members; resolve relies on this to turn a Bullet hit
        // back into a collider.
        b.members[i]->child = static_cast<int>(i);
        compound->addChildShape(relativePose(t, b.members[i]->shape), b.members[i]->btShape.get());
    }
    // The common body, one collider centred on its object, takes that collider's shape itself:
    // Bullet sweeps only convex bodies against tunnelling.
    b.direct = b.members.size() == 1 && isIdentity(compound->getChildTransform(0));
    btCollisionShape* shape = &b.empty;
    if (b.direct)
        shape = b.members[0]->btShape.get();
    else if (!b.members.empty())
        shape = compound.get();
    b.body->setCollisionShape(shape);
    // Frees the previous compound, which is why the body is given its new shape first.
    b.compound = std::move(compound);
    b.rebuild = false;

    // A fast body would sink deep into (or pass through) what it meets within one step; a swept
    // sphere inside its shape stops it at the surface.
    float inner = 0;
    if (b.direct) {
        const ColliderShape& s = b.members[0]->shape;
        inner = s.kind == ShapeKind::Box
                    ? std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z))
                    : s.radius;
    }
    // A sphere of radius 0.5 is swept once it moves more than 0.05 in a step, with a swept radius
    // of 0.475. For a compound or an empty body inner stays 0, and a zero threshold turns the
    // sweep off.
    b.body->setCcdMotionThreshold(inner * 0.1f);
    b.body->setCcdSweptSphereRadius(inner * 0.95f);
    if (wasIn) addBodyToWorld(b);
}

void RigidWorld::removeBodyFromWorld(BodySlot& b) {
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Expects the body to be out of the world with its shape, kinematic flag and mass already set.
// Mass and flags are settled before addRigidBody, because Bullet sorts bodies into static and
// moving ones as they enter.
void RigidWorld::addBodyToWorld(BodySlot& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body's velocity comes from its moves, measured only while it is awake.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float m = std::max(b.mass, kMinMass);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // activate cannot leave DISABLE_DEACTIVATION, so a body that was kinematic would otherwise
        // stay awake for good.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // setMassProps changes the local inertia; this brings the world-space tensor in line with it.
    body.updateInertiaTensor();
    const int group = b.kinematic ? kKinematicGroup : kDynamicGroup;
    // Bullet pairs two objects only when each mask contains the other's group. Kinematic bodies
    // therefore meet dynamic ones alone, while a dynamic body's mask of 1 | 2 | 4 = 7 takes in
    // everything but triggers.
    int mask = b.kinematic ? kDynamicGroup : (kStaticGroup | kKinematicGroup | kDynamicGroup);
    if (b.members.empty()) mask = 0;
    world_->addRigidBody(&body, group, mask);
    b.inWorld = true;
}

void RigidWorld::syncBody(BodySlot& b, float stepDt) {
    Rigidbody& r = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (b.rebuild) rebuildCompound(b);
    // The first sync of a body ends up here as well. The mass is remembered as given, before the
    // minimum is applied; comparing against the raised value would take a body of mass 0 out and
    // in again on each sync.
    if (!b.inWorld || r.isKinematic != b.kinematic || r.mass != b.mass) {
        if (b.inWorld) removeBodyFromWorld(b);
        b.kinematic = r.isKinematic;
        b.mass = r.mass;
        addBodyToWorld(b);
    }

    // The game moved the transform itself: the body jumps there, keeping its velocity.
    const Transform& t = r.transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (p != b.lastPosition || q != b.lastRotation) {
        const btTransform pose = toBt(p, q);
        body.setWorldTransform(pose);
        // With both poses equal, a kinematic body that was teleported shows Bullet no difference
        // to read as velocity.
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        b.lastPosition = p;
        b.lastRotation = q;
    }

    // Members that moved inside the body (a child object stepping aside).
    bool membersMoved = false;
    // A lone collider that has left the body's origin needs the compound after all. The rebuild
    // clears direct, and the loop below then finds the children already in place.
    if (b.direct && !isIdentity(relativePose(t, b.members[0]->shape))) rebuildCompound(b);
    for (size_t i = 0; i < b.members.size() && !b.direct; ++i) {
        const btTransform rel = relativePose(t, b.members[i]->shape);
        if (!(rel == b.compound->getChildTransform(static_cast<int>(i)))) {
            // The false puts off the compound's bounds, which are recomputed once after the loop.
            b.compound->updateChildTransform(static_cast<int>(i), rel, false);
            membersMoved = true;
        }
    }
    if (membersMoved) {
        b.compound->recalculateLocalAabb();
        body.activate(true);
    }

    body.setGravity(r.useGravity && !b.kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
    // A factor of 0 locks a world axis and 1 leaves it free; values outside that range are
    // clamped.
    body.setLinearFactor(toBt(glm::clamp(r.positionAxes, Vec3(0.0f), Vec3(1.0f))));
    body.setAngularFactor(toBt(glm::clamp(r.rotationAxes, Vec3(0.0f), Vec3(1.0f))));

    // What follows belongs to a real step. A pending kinematic move survives the syncs made for
    // queries, and drag is not applied by them.
    if (stepDt <= 0) return;
    if (b.kinematic && (r.hasMovePosition_ || r.hasMoveRotation_)) {
        // Only the world pose changes now: Bullet reads the body's velocity off the difference
        // from the last pose, which is how it pushes what stands in the way.
        const Vec3 to = r.hasMovePosition_ ? r.movePosition_ : p;
        const Quat turn = r.hasMoveRotation_ ? r.moveRotation_ : q;
        body.setWorldTransform(toBt(to, turn));
        r.hasMovePosition_ = r.hasMoveRotation_ = false;
        b.movedThisStep = true;
    }
    if (!b.kinematic) {
        // Dividing cannot reverse the motion however large the step: drag 2 at dt 0.02 divides by
        // 1.04, and drag 100 at dt 1 by 101. Negative drag counts as 0.
        body.setLinearVelocity(body.getLinearVelocity() / (1 + std::max(0.0f, r.drag) * stepDt));
        body.setAngularVelocity(body.getAngularVelocity() /
                                (1 + std::max(0.0f, r.angularDrag) * stepDt));
    }
}

void RigidWorld::step(float dt) {
    sync(dt);
    // With 0 substeps Bullet advances by exactly dt in one go, without splitting it or carrying
    // time over.
    world_->stepSimulation(dt, 0);
    writeBack();
    // Triggers on bodies follow them before overlaps are measured.
    sync();
}

void RigidWorld::writeBack() {
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        Rigidbody& r = *b->rigidbody;
        Transform& t = r.transform();
        // A kinematic body is written back only after a requested move, a dynamic one only while
        // awake. Otherwise the transform keeps its value and the blend is off.
        r.drawBlends_ = b->kinematic ? b->movedThisStep : b->body->isActive();
        if (r.drawBlends_) {
            r.drawFrom_ = t.position();
            r.drawFromRotation_ = t.rotation();
            const btTransform& w = b->body->getWorldTransform();
            t.setPositionAndRotation(fromBt(w.getOrigin()), fromBt(w.getRotation()));
            r.drawTo_ = t.position();
            r.drawToRotation_ = t.rotation();
        }
        b->movedThisStep = false;
        // Read back from the transform rather than from Bullet, so rounding on the way through a
        // parent does not look like a move by the game at the next sync.
        b->lastPosition = t.position();
        b->lastRotation = t.rotation();
    }
}

// --- queries -----------------------------------------------------------------------------------

ColliderSlot* RigidWorld::resolve(const btCollisionObject* object, int child) const {
    // A tagged collider object names its slot directly. A body needs the child index; without a
    // usable one the answer is clear only when it has a single member, and with several the result
    // is null.
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag)
        return static_cast<ColliderSlot*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* b = static_cast<const BodySlot*>(object->getUserPointer());
    if (child >= 0 && child < static_cast<int>(b->members.size())) return b->members[child];
    return b->members.size() == 1 ? b->members[0] : nullptr;
}

bool RigidWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                         LayerMask layers, TriggerHits triggers) {
    const float length = glm::length(direction);
    // The negated tests also reject NaN. hit is left untouched whenever the ray finds nothing.
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length)) return false;
    const Vec3 d = direction / length;
    const float reach = std::min(maxDistance, kLongestRay);
    sync();
    RayFilter cb;
    cb.world = this;
    cb.filter = {layers, triggers};
    cb.origin = origin;
    // Chooses Bullet's GJK cast for convex shapes over its default subsimplex cast.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(toBt(origin), toBt(origin + d * reach), cb);
    if (!cb.slot) return false;
    hit.collider = cb.slot->collider;
    hit.rigidbody = cb.slot->mover ? cb.slot->mover->rigidbody : nullptr;
    hit.object = &hit.collider->object();
    hit.transform = &hit.object->transform();
    // The fraction is relative to the clamped reach: 0.25 of a 50 metre ray is 12.5 metres. An
    // infinite maxDistance is measured against kLongestRay.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + d * hit.distance;
    hit.normal = glm::normalize(fromBt(cb.normal));
    return true;
}

std::vector<Collider*> RigidWorld::contacts(btCollisionObject& probe, LayerMask layers,
                                            TriggerHits triggers) {
    ContactFilter cb;
    cb.world = this;
    cb.probe = &probe;
    cb.filter = {layers, triggers};
    // Does not sync by itself; callers must have brought the Bullet world up to date.
    world_->contactTest(&probe, cb);
    return std::move(cb.found);
}

std::vector<Collider*> RigidWorld::overlap(const ColliderShape& shape, LayerMask layers,
                                           TriggerHits triggers) {
    sync();
    std::unique_ptr<btCollisionShape> probeShape = makeShape(shape);
    // The probe is not added to the world and lives just for this call. Its shape is declared
    // first, so it outlives the probe that points to it.
    btCollisionObject probe;
    probe.setCollisionShape(probeShape.get());
    probe.setWorldTransform(toBt(shape.center, shape.rotation));
    return contacts(probe, layers, triggers);
}

std::vector<std::pair<Collider*, Collider*>> RigidWorld::triggerOverlaps() {
    std::vector<std::pair<Collider*, Collider*>> out;
    // Two overlapping triggers find each other from both sides. Ordering the two addresses gives
    // both findings the same key, and the second is dropped.
    std::set<std::pair<const ColliderSlot*, const ColliderSlot*>> seen;
    for (auto& s : colliders_) {
        // Reads the state left by the sync at the end of step, where triggers have already
        // followed their bodies.
        if (!s->own || !s->ownIsTrigger) continue;
        for (Collider* c : contacts(*s->own, LayerMask::everything(), TriggerHits::Include)) {
            const ColliderSlot* o = lookup<ColliderSlot>(colliderIndex_, c);
            if (!o || o == s.get()) continue;
            // An entry needs a body on at least one side, and never two parts of one body.
            if (!s->mover && !o->mover) continue;
            if (s->mover && s->mover == o->mover) continue;
            const ColliderSlot* a = s.get();
            const auto key = std::less<>()(a, o) ? std::make_pair(a, o) : std::make_pair(o, a);
            if (!seen.insert(key).second) continue;
            out.emplace_back(s->collider, c);
        }
    }
    return out;
}

std::vector<PlacedCollider> RigidWorld::colliders(TriggerHits triggers) {
    sync();
    std::vector<PlacedCollider> out;
    out.reserve(colliders_.size());
    for (const auto& s : colliders_) {
        // Triggers are judged by the component's current flag, and the shape handed out is the one
        // the sync above has just measured.
        if (!s->btShape || (s->collider->isTrigger && triggers == TriggerHits::Ignore)) continue;
        out.push_back({s->collider, s->mover ? s->mover->rigidbody : nullptr, s->shape});
    }
    return out;
}

}  // namespace rv
