#pragma once
// Puts a physics collider into the water's collider world.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {

class Collider;

/// Placed beside a box, sphere or capsule collider, it makes the water meet that shape (a
/// trigger collider reports contacts but lets the water through). Switching it off takes the
/// shape out again.
///
/// Two-way coupling: the water pushed out by the shape pushes back. lastImpulse() is the sum of
/// those pushes over the latest fluid step; whoever owns the body (a rigid body, a float) adds
/// it once per physics step.
class FluidCollider : public Component {
  public:
    /// The index of the collider in the fluid collider world while it is in it, else -1.
    int colliderIndex() const { return index_; }
    /// Newton seconds the water gave the shape during the latest fluid step.
    Vec3 lastImpulse() const;
    /// Newton metre seconds about the shape's centre (z axis) from the same pushes.
    float lastAngularImpulse() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    int index_ = -1;
};

}  // namespace rv
