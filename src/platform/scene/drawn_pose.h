#pragma once
// What moves an object at physics steps can say where to draw it between them.
#include "platform/base/math.h"

namespace rv {

/// A component whose object is moved by the physics steps (a rigid body). Drawing asks it where
/// the object stands at this frame's time, between its poses at the last two steps, so the
/// object and everything below it move smoothly at any frame rate.
class DrawnPose {
  public:
    virtual ~DrawnPose() = default;
    /// The world pose to draw the object at, `blend` (Time::physicsBlend) of the way from its
    /// pose before the latest physics step to its pose after it; false when the latest step did
    /// not move it, or the game moved it since (then it is drawn where it is).
    virtual bool drawnPose(float blend, Vec3& position, Quat& rotation) const = 0;
};

}  // namespace rv
