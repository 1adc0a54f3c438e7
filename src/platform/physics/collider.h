#pragma once
// Colliders: shapes on scene objects, in the object's local space.
#include "platform/base/math.h"
#include "platform/physics/collider_shape.h"
#include "platform/scene/component.h"

namespace rv {

class Rigidbody;

/// Base of every collider shape. A trigger reports entries instead of blocking. A collider takes
/// part in the physics world while it is enabled on an active object; it moves with the nearest
/// enabled Rigidbody on its object or above it, and stands still (following its transform) when
/// there is none.
class Collider : public Component {
  public:
    bool isTrigger = false;
    /// Local centre of the shape.
    Vec3 center{0, 0, 0};

    /// The shape in world space, through the object's pose and lossy scale.
    virtual ColliderShape worldShape() const = 0;
    /// The enabled Rigidbody it moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

  protected:
    void onEnable() override;
    void onDisable() override;
};

/// A box given by its local centre and local size (edge lengths).
class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    ColliderShape worldShape() const override;
};

/// A sphere given by its local centre and radius. Under an uneven scale it takes the largest
/// scale axis, so it stays a sphere.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape worldShape() const override;
};

/// A capsule along one local axis (0 = x, 1 = y, 2 = z), with a radius and a total height
/// (caps included). Its radius scales with the larger of the two other scale axes.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ColliderShape worldShape() const override;
};

}  // namespace rv
