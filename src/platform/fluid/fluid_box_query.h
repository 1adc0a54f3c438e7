#pragma once
// Asking the water which particles are in a box.
#include <vector>

#include "platform/base/math.h"

namespace rv {

/// An axis-aligned box in the solver's space (the world).
struct FluidBoxQuery {
    Vec3 center{0, 0, 0};
    /// Edge lengths, world units.
    Vec3 size{1, 1, 1};
    /// Particles up to this far outside the box are reported too (0: inside or on it).
    float maxDistance = 0.0f;
};

/// One particle found by a box query.
struct FluidBoxHit {
    /// Solver particle index.
    int particle = -1;
    /// Its position in the solver's space (z = 0).
    Vec2 position{0, 0};
    /// Signed distance to the box's surface, negative inside.
    float distance = 0;
};

using FluidBoxHits = std::vector<FluidBoxHit>;

}  // namespace rv
