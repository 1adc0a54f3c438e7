#pragma once
// Cameras: a perspective view of the scene, and rays through screen points (taps and drags).
//
// A camera looks along its object's forward (+z) axis with its up (+y) axis up, and the world's
// +x shows to the right: a level seen from the side has its camera at negative z looking toward
// +z, so the ground's x grows to the right of the screen.
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {

class World;

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 at(float t) const { return origin + direction * t; }
};

/// Where a ray meets the plane {p : dot(normal, p) = distance}; false when it runs parallel to
/// the plane or meets it behind its origin.
bool rayPlane(const Ray& ray, Vec3 normal, float distance, float& t);

/// The vertical field of view (degrees) that a view of `aspect` (width / height) needs so that an
/// eye at `eye`, looking along +z, shows world x from `minX` to `maxX` across its width on the
/// plane z = `planeZ`; never less than `fieldOfView`, and at most 179 otherwise. Narrow (upright)
/// screens need more than wide ones. An empty range, or a plane at or behind the eye, keeps
/// `fieldOfView`.
float fieldOfViewToShowWidth(float fieldOfView, float aspect, Vec3 eye, float minX, float maxX,
                             float planeZ);

/// Where an eye looking along +z, with a vertical field of view of `fieldOfView` degrees on a
/// view of `aspect` (width / height), must stand so that the rectangle [min, max] of the plane
/// z = `planeZ` sits in the middle of the view and spans `fill` (0 to 1, usually 0.9) of it
/// along the axis that binds; along the other axis it has room to spare. `topClear` (0 to 1) is
/// a band at the top of the view, as a share of its height, that the rectangle stays below (room
/// for buttons). An empty rectangle is framed as a point, ten units back.
Vec3 eyeToFrame(Vec2 min, Vec2 max, float planeZ, float fieldOfView, float aspect, float fill,
                float topClear = 0.0f);

class Camera : public Component {
  public:
    /// Vertical field of view in degrees. Usually 40 to 70.
    float fieldOfView = 60.0f;
    /// Near and far clip distances in world units.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Colour the view is cleared to.
    Color background{0.53f, 0.78f, 0.95f, 1.0f};

    /// The main camera: the first active camera on an object tagged "MainCamera", else the
    /// first active camera; nullptr when there is none.
    static Camera* main(World& world);

    /// World to view space (view space looks down -z, as the renderer expects).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    /// The ray from the camera through a screen point (pixels from the bottom-left corner of a
    /// view of `screenSize`), starting on the near plane.
    Ray screenPointToRay(Vec2 screen, Vec2 screenSize) const;
    /// A world point to screen pixels (x, y from the bottom left) and its distance in front of
    /// the camera (z; negative behind it).
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;
};

}  // namespace rv
