#pragma once
// Steps the water from the world's fixed physics step.
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {

class FluidSolver;

/// Every physics step, steps its solvers by the fixed step in `substeps` substeps. With no
/// solvers listed it takes every solver of the world, once, on its first physics step.
class FluidUpdater : public Component {
  public:
    /// Solver substeps per physics step. More is steadier and dearer; phones use 1.
    int substeps = 4;
    std::vector<Ref<FluidSolver>> solvers;

  protected:
    void onPhysicsStep() override;

  private:
    bool gathered_ = false;
};

}  // namespace rv
