/*
 * Describes the fluid's asset and component types to the reflection registry, pairing each string
 * name with a member pointer and, for some fields, a numeric range. The names are separate
 * literals, so renaming a C++ member leaves its registered name as it was.
 */
#include "platform/fluid/fluid_types.h"

#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_renderer.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/scene/content_limits.h"
#include "platform/scene/reflection.h"

namespace rv {

void registerFluidTypes(TypeRegistry& r) {
    // FluidSolver::parameters() bounds the radius again, to 0.0001 to 1, because code can set the
    // member directly; the range here is narrower at the low end.
    r.asset<FluidBlueprint>("FluidBlueprint")
        .field("particleCount", &FluidBlueprint::particleCount, {1, kMaxParticlesPerBlueprint})
        .field("particleRadius", &FluidBlueprint::particleRadius, {0.005, 1})
        .field("restDensity", &FluidBlueprint::restDensity, {1, 100000})
        .field("viscosity", &FluidBlueprint::viscosity, {0, 1})
        .field("lifespan", &FluidBlueprint::lifespan);
    // The upper limit of smoothing matches kMaxSmoothing in the solver, so change both together: a
    // 6 let in here would still be solved as 4. The simulation's fallMargin and outsideMargin have
    // no field here and keep their defaults.
    r.component<FluidSolver>("FluidSolver")
        .field("iterations", &FluidSolver::iterations, {1, 32})
        .field("gravity", &FluidSolver::gravity)
        .field("maxSpeed", &FluidSolver::maxSpeed, {0, 1000})
        .field("smoothing", &FluidSolver::smoothing, {0, 4})
        .field("relaxation", &FluidSolver::relaxation)
        .field("artificialPressure", &FluidSolver::artificialPressure)
        .field("contactOffset", &FluidSolver::contactOffset)
        .field("maxBodyAcceleration", &FluidSolver::maxBodyAcceleration);
    r.component<FluidEmitter>("FluidEmitter")
        .field("blueprint", &FluidEmitter::blueprint)
        .field("speed", &FluidEmitter::speed, {0, kMaxEmitterSpeed})
        .field("randomVelocity", &FluidEmitter::randomVelocity, {0, kMaxEmitterSpeed})
        .field("width", &FluidEmitter::width, {0, 10})
        .field("emitting", &FluidEmitter::emitting)
        .field("seed", &FluidEmitter::seed);
    r.component<FluidCollider>("FluidCollider");
    r.component<FluidRenderer>("FluidRenderer")
        .field("solver", &FluidRenderer::solver)
        .field("color", &FluidRenderer::color)
        .field("edgeColor", &FluidRenderer::edgeColor)
        .field("opacity", &FluidRenderer::opacity)
        .field("splatRadius", &FluidRenderer::splatRadius)
        .field("streak", &FluidRenderer::streak)
        .field("threshold", &FluidRenderer::threshold)
        .field("edgeWidth", &FluidRenderer::edgeWidth)
        .field("halfResolution", &FluidRenderer::halfResolution)
        .field("order", &FluidRenderer::order);
    // Substeps multiply the solver's iterations: 16 substeps of 32 iterations make 512 density
    // passes in one physics step.
    r.component<FluidUpdater>("FluidUpdater")
        .field("substeps", &FluidUpdater::substeps, {1, 16})
        .field("solvers", &FluidUpdater::solvers);
}

}  // namespace rv
