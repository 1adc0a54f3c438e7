#include "platform/fluid/fluid_types.h"

#include "platform/fluid/fluid_blueprint.h"
#include "platform/fluid/fluid_collider.h"
#include "platform/fluid/fluid_emitter.h"
#include "platform/fluid/fluid_renderer.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/fluid/fluid_updater.h"
#include "platform/scene/reflection.h"

namespace rv {

void registerFluidTypes(TypeRegistry& r) {
    r.asset<FluidBlueprint>("FluidBlueprint")
        .field("particleCount", &FluidBlueprint::particleCount)
        .field("particleRadius", &FluidBlueprint::particleRadius)
        .field("restDensity", &FluidBlueprint::restDensity)
        .field("viscosity", &FluidBlueprint::viscosity)
        .field("lifespan", &FluidBlueprint::lifespan);
    r.component<FluidSolver>("FluidSolver")
        .field("iterations", &FluidSolver::iterations)
        .field("gravity", &FluidSolver::gravity)
        .field("maxSpeed", &FluidSolver::maxSpeed)
        .field("smoothing", &FluidSolver::smoothing)
        .field("relaxation", &FluidSolver::relaxation)
        .field("artificialPressure", &FluidSolver::artificialPressure)
        .field("contactOffset", &FluidSolver::contactOffset)
        .field("maxBodyAcceleration", &FluidSolver::maxBodyAcceleration);
    r.component<FluidEmitter>("FluidEmitter")
        .field("blueprint", &FluidEmitter::blueprint)
        .field("speed", &FluidEmitter::speed)
        .field("randomVelocity", &FluidEmitter::randomVelocity)
        .field("width", &FluidEmitter::width)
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
    r.component<FluidUpdater>("FluidUpdater")
        .field("substeps", &FluidUpdater::substeps)
        .field("solvers", &FluidUpdater::solvers);
}

}  // namespace rv
