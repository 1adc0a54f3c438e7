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
    /// Signed distance to the collider's surface, world units, negative inside: for a collider
    /// that blocks the water, from the particle's surface (its centre less its radius), so a
    /// particle resting on it sits at about 0 with its centre a radius off; for a trigger, which
    /// the water passes through, from the particle's centre.
    float distance = 0;
    /// The collider's outward surface normal nearest the particle, in the plane.
    Vec2 normal{0, 1};
};

using FluidContacts = std::vector<FluidContact>;

}  // namespace rv
