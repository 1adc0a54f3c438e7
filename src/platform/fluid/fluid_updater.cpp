/*
 * Passes each physics step's fixed time on to the listed solvers, skipping null references and
 * inactive solvers.
 */
#include "platform/fluid/fluid_updater.h"

#include <algorithm>

#include "platform/fluid/fluid_solver.h"
#include "platform/scene/world.h"

namespace rv {

void FluidUpdater::onPhysicsStep() {
    if (!gathered_ && solvers.empty())
        for (FluidSolver* s : world().findAll<FluidSolver>())
            solvers.emplace_back(s);
    // Set even when solvers were listed beforehand, so emptying the list later starts no search.
    gathered_ = true;
    const float dt = world().time().fixedDeltaTime;
    // A substeps of 0 or less still steps once.
    for (const Ref<FluidSolver>& s : solvers)
        if (FluidSolver* solver = s.get(); solver && solver->isActiveAndEnabled())
            solver->step(dt, std::max(1, substeps));
}

}  // namespace rv
