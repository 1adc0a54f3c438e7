#pragma once
// What a tap hits: the ray from the main camera through the pointer, against the physics world.
namespace rv {
class Camera;
class SceneObject;
class World;
}  // namespace rv

struct TapRay {
    /// The object of the first collider hit within `range` on the default raycast layers, or
    /// nullptr (also without a camera, or with the pointer over the user interface).
    static rv::SceneObject* Hit(rv::World& world, rv::Camera* camera, float range);
};
