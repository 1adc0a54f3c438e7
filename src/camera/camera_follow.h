#pragma once
// Moves the camera rig after the water: the average of the particles in a box around the rig,
// eased toward with separate x and y speeds, a dead zone and a right-hand limit.
#include <limits>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/fluid/fluid_box_query.h"
#include "platform/scene/component.h"

namespace rv {
class FluidSolver;
}

class CameraFollow : public rv::Component {
  public:
    rv::Ref<rv::FluidSolver> solver;
    /// Dead zone (world units): no move while the water's average is this close.
    float distanceBeforeMove = 1.0f;
    float followSpeedX = 0.8f;
    float followSpeedY = 0.2f;
    float XPosOffset = 2.0f;
    float YPosOffset = 10.0f;
    /// Right-hand limit of the followed x.
    float XPosMax = 27.0f;
    rv::Vec3 boxSize{1, 1, 1};
    /// Set once the right-hand limit is reached; never cleared.
    bool stopMovingBack = false;
    /// Where the rig's x may go (min, max): a view riding on the rig sets it, so that the rig
    /// never wanders where the view would show what lies beyond the level's sides. Not saved.
    rv::Vec2 xLimits{-std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity()};

    static rv::Vec3 GetAveragePos(const std::vector<rv::Vec3>& positions);
    rv::Vec3 AveragePosition() const { return _averagePosition; }
    bool HasWater() const { return !_positions.empty(); }

  protected:
    void onPhysicsStep() override { GatherPositions(); }
    void onFrame() override;

  private:
    void GatherPositions();

    rv::Vec3 _averagePosition{0, 0, 0};
    std::vector<rv::Vec3> _positions;
    rv::Vec3 _center{0, 0, 0};
    float _posX = 0, _posY = 0;
    rv::FluidBoxQuery _query;
    rv::FluidBoxHits _results;
};
