#pragma once
// What kind of water an emitter makes: shared, authored once, loaded by path.
#include "platform/scene/asset.h"

namespace rv {

/// The particles of an emitter. One blueprint is shared by every emitter that names it; nothing
/// writes to it at run time.
class FluidBlueprint : public Asset {
  public:
    /// How many particles an emitter of this blueprint can have alive at once (its capacity).
    int particleCount = 1000;
    /// World units. Particles sit two radii apart at rest. Usually 0.05.
    float particleRadius = 0.05f;
    /// kg per cubic metre; with the radius it sets a particle's weight in the two-way coupling.
    float restDensity = 1000.0f;
    /// XSPH viscosity, 0 (runny) to 1 (syrup). Usually 0.01 to 0.1.
    float viscosity = 0.05f;
    /// Seconds a particle lives after it is emitted; 0 or less lives until removed.
    float lifespan = 0.0f;
};

}  // namespace rv
