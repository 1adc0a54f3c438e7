/*
 * Eases the camera rig toward the average position of the water around it. Each physics step
 * queries the box and stores the average; each frame moves the rig by it and sets the box's centre
 * for the next query from the rig's position.
 */
#include "camera/camera_follow.h"

#include <algorithm>

#include "platform/fluid/fluid_solver.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {
float lerp(float a, float b, float t) {
    // Clamping t stops a long frame from overshooting: speed 0.8 over 2 seconds gives 1.6, which
    // counts as 1 and lands on b.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

rv::Vec3 CameraFollow::GetAveragePos(const std::vector<rv::Vec3>& positions) {
    rv::Vec3 sum(0);
    for (const rv::Vec3& p : positions)
        sum += p;
    return positions.empty() ? sum : sum / static_cast<float>(positions.size());
}

void CameraFollow::GatherPositions() {
    // Emptied first, so without a solver onFrame finds no water and leaves the rig alone.
    _positions.clear();
    rv::FluidSolver* s = solver.get();
    if (!s) return;
    _query.center = _center;
    _query.size = boxSize;
    _query.maxDistance = 0;
    s->boxQuery(_query, _results);
    // The solver works in world space, in the plane z = 0.
    for (const rv::FluidBoxHit& hit : _results)
        if (hit.distance < 0) _positions.emplace_back(hit.position, 0.0f);
    _averagePosition = GetAveragePos(_positions);
}

void CameraFollow::onFrame() {
    rv::Transform& rig = transform();
    const rv::Vec3 pos = rig.position();
    _center = rv::Vec3(pos.x, pos.y, 0);
    // No water in the box: the average means nothing, stay.
    if (_positions.empty()) return;
    if (glm::distance(_averagePosition, pos) <= distanceBeforeMove) return;
    const float dt = world().time().deltaTime;
    if (_averagePosition.x < XPosMax && !stopMovingBack) {
        _posX = lerp(pos.x, _averagePosition.x + XPosOffset, followSpeedX * dt);
    } else {
        _posX = lerp(pos.x, XPosMax + XPosOffset, followSpeedX * dt);
        // Takes effect from the next frame: with the defaults the target x is 27 + 2 = 29 now and
        // 30 afterwards.
        XPosOffset = 3.0f;
        stopMovingBack = true;
    }
    _posY = lerp(pos.y, _averagePosition.y + YPosOffset, followSpeedY * dt);
    // std::clamp is undefined when the lower bound exceeds the upper, so reversed limits are
    // ignored.
    if (xLimits.x <= xLimits.y) _posX = std::clamp(_posX, xLimits.x, xLimits.y);
    rig.setPosition({_posX, _posY, pos.z});
}
