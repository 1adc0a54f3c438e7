#pragma once
// Colliders: shapes on scene objects, in the object's local space.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {

/// Base of every collider shape. A trigger reports entries instead of blocking.
class Collider : public Component {
  public:
    bool isTrigger = false;
    /// Local centre of the shape.
    Vec3 center{0, 0, 0};
};

/// A box given by its local centre and local size (edge lengths).
class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
};

/// A sphere given by its local centre and radius.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
};

/// A capsule along one local axis (0 = x, 1 = y, 2 = z), with a radius and a total height.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace rv
