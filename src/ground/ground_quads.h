#pragma once
// Draws a ground spline as a row of quads on evenly spaced placement points, with special pieces
// at both ends, refreshed every 0.1 s of physics time.
#include <memory>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/spline/spline_positioner.h"

namespace Ground {

class SplineCollider;

class GroundQuads : public rv::Component {
  public:
    std::shared_ptr<rv::TemplateAsset> quad;      // every placement point but the first and last
    std::shared_ptr<rv::TemplateAsset> quadZero;  // the first placement point
    std::shared_ptr<rv::TemplateAsset> quadOne;   // the last placement point
    std::shared_ptr<rv::TemplateAsset> quadEnd;   // the two end pieces
    /// Added to a placement point's y to place its quad (all but the first).
    float offsetY = -0.5f;
    /// The placement points, in order along the spline.
    std::vector<rv::Ref<rv::Transform>> points;
    /// Smallest x met so far in the current placement pass.
    float lowestPosX = 0;

    /// Two placement points per world unit of the current length, rounded up.
    int Count() const;
    float Gap() const;
    void SetPointPosition(rv::SceneObject& target, float distance);
    void QuadPoints();
    void InitializeQuads(const std::vector<rv::Ref<rv::Transform>>& colliderPoints);
    /// One placement pass.
    void UpdatePosition();
    void UpdateQuadPositions(int index, rv::Vec3 pos);

    rv::Transform* QuadParent() const { return _quadParent.get(); }
    int PointCount() const { return _count; }

  protected:
    void onFirstFrame() override;
    void onPhysicsStep() override;

  private:
    float CurrentLength() const;
    rv::SceneObject* Make(const std::shared_ptr<rv::TemplateAsset>& tmpl, rv::Quat rotation);

    rv::Ref<rv::Transform> _quadParent;
    rv::Ref<rv::Transform> _quadPointsParent;
    rv::Ref<SplineCollider> _splineCollider;
    rv::Ref<rv::SplinePositioner> _positioner;
    int _count = 0;
    float _timer = 0;
    float _updateTime = 0.1f;
};

}  // namespace Ground
