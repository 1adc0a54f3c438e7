#pragma once
// Joins a ground spline to another: its first point follows the other's last point every frame,
// with gap fillers over the joint and the far end, and one more link of the other's collider
// chain that closes the ground up to the joint.
#include "platform/base/lifetime.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/spline/spline.h"

namespace Ground {

class SplineGround : public rv::Component {
  public:
    /// The spline whose last point this spline's first point follows; nothing happens without it.
    rv::Ref<rv::Spline> connectedSpline;
    bool enableFillerLeft = true;
    bool enableFillerRight = true;

    rv::Transform* GapFillerA() const { return _gapFillerA.get(); }
    rv::Transform* GapFillerB() const { return _gapFillerB.get(); }
    /// The link laid over the connected spline's last stretch (nullptr until its chain exists).
    rv::Rigidbody* JointLink() const { return _jointLink.get(); }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

  private:
    void CoverJoint();

    rv::Ref<rv::Transform> _jointPoint;
    rv::Ref<rv::Rigidbody> _jointLink;
    rv::Ref<rv::Transform> _gapFillerA;
    rv::Ref<rv::Transform> _gapFillerB;
    rv::Ref<rv::Spline> _spline;
    rv::SplineControlPoint _connectedPoint;
};

/// Keeps the two child end pieces on the first and last points of the spline beside it.
class EndCylinders : public rv::Component {
  public:
    void SetCylinderPositions();

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    rv::Ref<rv::Spline> _spline;
    std::vector<rv::SplineControlPoint> _splinePoints;
    rv::Ref<rv::Transform> _cylinder1;
    rv::Ref<rv::Transform> _cylinder2;
};

/// Slides its object (a mask over the ground) to a local x once, after a delay.
class GroundMaskMove : public rv::Component {
  public:
    /// Both the delay and the slide's duration, seconds.
    float time = 2.0f;
    float xPos = -1.0f;

    GroundMaskMove();
    void Move();

  protected:
    void onFirstFrame() override { callLater("Move", time); }
};

}  // namespace Ground
