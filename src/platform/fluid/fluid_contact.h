#pragma once
// What the fluid tells the game after a step: which particle touches which collider, how close.
#include <vector>

#include "platform/base/math.h"

namespace rv {

/// One particle near one collider at the end of a fluid step.
struct FluidContact {
    /// The solver particle index (an index of FluidSolver::particleToActor()).
    int bodyA = -1;
    /// The collider index in the fluid collider world (FluidColliderWorld::handle(bodyB)).
    int bodyB = -1;
    /// Signed distance from the particle's centre to the collider's surface, world units;
    /// negative inside. A particle resting on a collider sits at about 0.
    float distance = 0;
    /// The collider's outward surface normal nearest the particle, in the plane.
    Vec2 normal{0, 1};
};

using FluidContacts = std::vector<FluidContact>;

}  // namespace rv
