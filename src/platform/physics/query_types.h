#pragma once
// What physics queries take and give back.
#include <limits>

#include "platform/base/math.h"
#include "platform/physics/collider_shape.h"

namespace rv {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// Whether a query sees trigger colliders.
enum class TriggerHits { Ignore, Include };

/// The first collider a ray meets.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The body the collider moves with, or nullptr.
    Rigidbody* rigidbody = nullptr;
    SceneObject* object = nullptr;
    Transform* transform = nullptr;
    /// World point on the collider's surface.
    Vec3 point{0, 0, 0};
    /// Unit surface normal there, facing the ray.
    Vec3 normal{0, 0, 0};
    /// Metres from the ray's origin.
    float distance = std::numeric_limits<float>::infinity();
};

/// A collider of the physics world with its shape in world space.
struct PlacedCollider {
    Collider* collider = nullptr;
    /// The body the collider moves with, or nullptr for a static one.
    Rigidbody* rigidbody = nullptr;
    ColliderShape shape;
};

}  // namespace rv
