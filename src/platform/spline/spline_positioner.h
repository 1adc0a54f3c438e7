#pragma once
// Puts an object on a spline at a distance from its start, facing along the curve.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {

class SceneObject;
class Spline;
class Transform;

/// Places `target` on `spline` when asked (never on its own, so one positioner can place many
/// targets in turn): at `distance` along the curve, turned so that its z axis runs along the
/// curve and its y axis follows the blended point normals.
class SplinePositioner : public Component {
  public:
    /// The spline to ride; when empty, the Spline on this positioner's own object.
    Ref<Spline> spline;
    /// World units from the spline's first point; clamped to [0, length] when placing.
    float distance = 0;
    /// What gets placed; nothing is placed while it is empty.
    Ref<Transform> target;

    void setTarget(SceneObject& object);
    void setTarget(Transform* t) { target.reset(t); }
    /// Places the target at `distance` now: its world position and rotation are set on return.
    void place();
    /// Sets `distance` and places the target there.
    void placeAt(float distanceAlong);
    /// World length of the spline from its first point to its last (0 without a spline).
    float splineLength() const;
    /// The spline in use: `spline`, else the one on this object; nullptr when there is neither.
    Spline* activeSpline() const;

  private:
    bool warnedNoSpline_ = false;
};

}  // namespace rv
