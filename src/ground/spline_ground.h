#pragma once
// Joins a ground spline to another: its first point follows the other's last point every frame,
// with gap fillers over the joint and the far end.
#include "platform/base/lifetime.h"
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

  protected:
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

  private:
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
