#pragma once
// How the player plays: press on or near a control point of a ground spline and drag it, under
// the game's limits; the spline is rewritten every frame and the drag handles follow.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ground/settings_so.h"
#include "platform/base/lifetime.h"
#include "platform/physics/layer_mask.h"
#include "platform/scene/component.h"
#include "platform/spline/spline.h"

namespace rv {
class Camera;
}
class SplineIcons;

class TouchControl : public rv::Component {
  public:
    /// How a press picks a point.
    enum class PointSelection { splineIcon = 0, nearestPoint = 1 };
    /// What a dragged point is held to.
    enum class BasePoint { originalPoint = 0, adjacentPoint = 1 };

    static constexpr int kMaxSplines = 10;

    std::shared_ptr<SettingsSO> settings;
    PointSelection pointSelection = PointSelection::splineIcon;
    BasePoint basePoint = BasePoint::originalPoint;

    // Spline Control
    /// Layers the handle ray may hit.
    rv::LayerMask pointLayer;
    float raycastRange = 100.0f;
    /// Reach of a press in nearestPoint mode (world units).
    float distanceBeforeControl = 3.0f;
    /// However far back the view stands, a press reaches a point at least this many points
    /// away on screen (a CSS pixel in a browser): a thumb is not a mouse pointer.
    float minReachPoints = 22.0f;
    /// Working copy (world space) of the active spline's points.
    std::vector<rv::SplineControlPoint> activeSplinePoints;
    /// Every point of every ground spline in global order (world space); the handles share it.
    std::shared_ptr<std::vector<rv::SplineControlPoint>> allSplinePoints =
        std::make_shared<std::vector<rv::SplineControlPoint>>();
    std::vector<rv::Spline*> allSplines;
    rv::Ref<rv::Transform> ground;

    // Goal
    rv::Ref<rv::Transform> goal;
    float goalOffset = -4.0f;

    // Ground Points
    std::vector<int> immovablePointsIndexes;
    rv::Ref<SplineIcons> _splineIcons;

    /// Index in allSplines of the spline being edited.
    int activeSplineIndex = 1;

    TouchControl();

    /// activeSplinePoints := a fresh world-space copy of allSplines[activeSplineIndex].
    void CollectActiveSplinePoints();
    /// Moves one point (local index on the active spline) toward `targetPos` under the limits,
    /// writes the spline and refreshes the gathered points and handles.
    void SetSplinePosition(int index, rv::Vec2 targetPos);
    /// Copies the drag limits from the settings at once.
    void UpdateSettings();
    /// The end of the level takes the ground away: a drag in progress is let go, presses no
    /// longer grab points, and SetSplinePosition moves points toward their targets without the
    /// drag limits (so the goal's slide carries the ground out of view).
    void BeginGroundSlide();
    bool GroundSliding() const { return _groundSliding; }

    // Read-only views of the drag state.
    int NearestPointIndex() const { return _nearestPointIndex; }
    int ActivePointIndex() const { return _activePointIndex; }
    float MaxSplineExtend() const { return _maxSplineExtend; }
    float XAdjacentLimit() const { return _xAdjacentLimit; }
    const std::vector<rv::SplineControlPoint>& OriginalPoints(int slot) const {
        return _splinePointsOrig.at(static_cast<size_t>(slot));
    }

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void GetSplinePosition();
    void InitializeSplinePoints();
    rv::Vec3 GetMousePosInWorld();
    int GetNearestPoint(rv::Vec3 worldPos);
    /// The reach of a press in world units: distanceBeforeControl, or more where that is less
    /// than minReachPoints on screen.
    float Reach();
    void UpdateSplinePosition();
    /// The handle under the pointer, or else the one nearest it within minReachPoints on the
    /// screen (global index); -1 for none.
    int PickHandle();
    /// Global index → (spline, local index); the working copy is collected for that spline.
    int SelectGlobal(int globalIndex);
    void Press();
    void Hold();
    void Release();
    /// Whether the press landed on a prop that answers taps (a bubble, a pipe switch): such a
    /// press is the prop's alone.
    bool PressHitsTappableProp();

    rv::Ref<rv::Camera> _camera;
    int _nearestPointIndex = -1;
    rv::Vec3 _worldPos{0, 0, 0};
    rv::Vec2 _posOffset{0, 0};
    /// Where the held pointer was last frame, on screen and on the pointer plane.
    rv::Vec2 _heldAt{0, 0};
    rv::Vec3 _heldWorld{0, 0, 0};
    float _xAdjacentLimit = 0.5f;
    float _maxSplineExtend = 2.0f;
    std::array<std::vector<rv::SplineControlPoint>, kMaxSplines> _splinePointsOrig;
    int _activePointIndex = -1;
    bool _groundSliding = false;
};
