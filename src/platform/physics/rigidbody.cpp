/*
 * Passes forces, velocities and move requests from game code to the Bullet body behind a
 * component. body_ may be null, so pushes are dropped without it or while the body is kinematic,
 * whereas set velocities are also kept in fields. movePosition and moveRotation only record a
 * target and raise a flag for a later step.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace rv {

void Rigidbody::onEnable() {
    PhysicsWorld::of(world()).add(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* physics = world().findService<PhysicsWorld>()) physics->remove(*this);
    // A move still waiting is dropped, so enabling again does not send the body to an old target.
    hasMovePosition_ = hasMoveRotation_ = false;
}

void Rigidbody::movePosition(Vec3 position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::moveRotation(Quat rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    // Acceleration is multiplied by the mass because Bullet divides by it again: at mass 4, an
    // acceleration of 3 becomes a force of 12. A zero inverse mass gives no force.
    const float m = body_->getInvMass() > 0 ? 1.0f / body_->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(toBt(force * m));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + toBt(force));
            break;
    }
}

void Rigidbody::addImpulseAt(Vec3 impulse, Vec3 point) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    // Bullet wants the offset from the centre of mass, not a world point: (2, 1, 0) with the
    // centre at (2, 0, 0) gives (0, 1, 0).
    body_->applyImpulse(toBt(impulse), toBt(point) - body_->getCenterOfMassPosition());
}

void Rigidbody::addAngularImpulse(Vec3 angularImpulse) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    body_->applyTorqueImpulse(toBt(angularImpulse));
}

Vec3 Rigidbody::velocity() const {
    return body_ ? fromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    // Stored before the early return, so a velocity set without a body is kept.
    velocity_ = v;
    if (!body_ || isKinematic) return;
    body_->activate(true);
    body_->setLinearVelocity(toBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? fromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (!body_ || isKinematic) return;
    body_->activate(true);
    body_->setAngularVelocity(toBt(w));
}

bool Rigidbody::isSleeping() const {
    return body_ && !body_->isActive();
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

bool Rigidbody::drawnPose(float blend, Vec3& position, Quat& rotation) const {
    if (!drawBlends_ || !body_) return false;
    // Moved by the game since the step: drawn where the game put it.
    if (transform().position() != drawTo_ || transform().rotation() != drawToRotation_)
        return false;
    // A blend of 0 gives the pose before the step, 1 the pose after it.
    position = drawFrom_ + (drawTo_ - drawFrom_) * blend;
    rotation = glm::slerp(drawFromRotation_, drawToRotation_, blend);
    return true;
}

}  // namespace rv
