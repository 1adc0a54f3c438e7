#pragma once
// Rigid bodies: what makes an object's colliders move under forces, or under the game's hand.
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/drawn_pose.h"

class btRigidBody;

namespace rv {

/// How addForce reads its vector.
enum class ForceMode {
    /// Newtons, spread over the next physics step: the velocity gains force / mass * dt.
    Force,
    /// Metres per second squared over the next step, whatever the mass.
    Acceleration,
    /// Newton seconds, at once: the velocity gains impulse / mass.
    Impulse,
    /// Metres per second, at once, whatever the mass.
    VelocityChange,
};

/// A body moved by the rigid world. Its shape is every collider that is not a trigger on its
/// object or below it (down to another Rigidbody). A dynamic body falls and collides, and its
/// transform is written back after each physics step. A kinematic one goes only where the game
/// sends it with movePosition and moveRotation, and pushes dynamic bodies out of its way. Setting
/// the transform of either kind makes the body jump there, keeping its velocity.
class Rigidbody : public Component, public DrawnPose {
  public:
    /// Kilograms; a dynamic body needs more than zero (smaller values count as 1e-3 kg).
    float mass = 1.0f;
    /// Linear drag per second: each step the velocity is divided by (1 + drag * dt).
    float drag = 0.0f;
    /// Angular drag per second, the same way.
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// 1 lets a dynamic body move along that world axis, 0 holds it there (a float that may
    /// only rise and sink: (0, 1, 0)).
    Vec3 positionAxes{1, 1, 1};
    /// The same for turning about each world axis ((0, 0, 0) keeps it upright).
    Vec3 rotationAxes{1, 1, 1};

    /// Moves the body to `position` (world) in the next physics step, pushing what is in the way.
    void movePosition(Vec3 position);
    /// Turns the body to `rotation` (world) in the next physics step.
    void moveRotation(Quat rotation);
    /// Adds a force, acceleration, impulse or velocity change at the centre (dynamic bodies only;
    /// ignored while the body is not in the physics world).
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds an impulse (Newton seconds) at a world point, which also turns the body when the
    /// point is off its centre of mass (dynamic bodies only).
    void addImpulseAt(Vec3 impulse, Vec3 point);
    /// Adds an angular impulse (Newton metre seconds about each world axis; dynamic bodies only).
    void addAngularImpulse(Vec3 angularImpulse);
    /// Linear velocity, metres per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Angular velocity, radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    /// True while the rigid world has put the body to rest.
    bool isSleeping() const;
    void wakeUp();
    /// Between the body's poses at the last two physics steps (see DrawnPose).
    bool drawnPose(float blend, Vec3& position, Quat& rotation) const override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class RigidWorld;
    btRigidBody* body_ = nullptr;  // owned by the physics world while enabled
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0, 0, 0};
    Quat moveRotation_{1, 0, 0, 0};
    // Kept while the body is out of the physics world, so a velocity set early is not lost.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    // The poses before and after the latest physics step that moved the body, for drawing.
    bool drawBlends_ = false;
    Vec3 drawFrom_{0, 0, 0}, drawTo_{0, 0, 0};
    Quat drawFromRotation_{1, 0, 0, 0}, drawToRotation_{1, 0, 0, 0};
};

}  // namespace rv
