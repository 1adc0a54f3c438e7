#pragma once
// Makes a ground spline solid: a chain of box colliders evenly spaced along it, following the
// spline while the player drags and while the ground slides away at the end of a level, and
// stretched when the spline grows or shrinks by much.
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/spline/spline_positioner.h"

class TouchControl;

namespace Ground {

class SplineCollider : public rv::Component {
  public:
    /// Added to each placement point's world y to place its collider.
    float offsetY = -0.5f;
    /// Collider scale on its local x axis.
    float thickness = 0.45f;
    /// Collider scale on its local y axis.
    float width = 2.0f;
    /// Collider scale on its local z axis (along the spline) at the starting length.
    float length = 1.0f;

    /// The placement points, in order along the spline (the guide line reads them).
    std::vector<rv::Ref<rv::Transform>> _points;

    /// About 1.1 colliders per world unit of the current spline length, rounded up.
    int Count() const;
    /// The current spline length over the fixed collider count.
    float Gap() const;

    /// Places `target` at `distance` along the spline (position and rotation set on return).
    void SetPointPosition(rv::SceneObject& target, float distance);
    /// Moves collider `index` in the next physics step.
    void UpdateCollider(int index, rv::Vec3 position, rv::Quat rotation);

    /// Lays the chain along the spline as it is now (in the next physics step). It does so by
    /// itself while the pointer is held and while the ground slides away; whatever else
    /// reshapes the spline calls this.
    void FollowSpline();

    int ColliderCount() const { return _count; }
    float StartLength() const { return _splineLength; }
    float SizeMultiplier() const { return _colliderSizeMultiplier; }
    rv::Rigidbody* Collider(int i) const {
        return i >= 0 && i < static_cast<int>(_rigidbodies.size())
                   ? _rigidbodies[static_cast<size_t>(i)].get()
                   : nullptr;
    }

  protected:
    void onFirstFrame() override;
    void onPhysicsStep() override;

  private:
    float CurrentLength() const;

    rv::Ref<rv::SplinePositioner> _positioner;
    std::vector<rv::Ref<rv::Rigidbody>> _rigidbodies;
    float _splineLength = 0;
    float _colliderSizeMultiplier = 1.0f;
    int _count = 0;
    rv::Ref<TouchControl> _touch;
};

}  // namespace Ground
