#pragma once
// The benchmarks' dam break, on the simulation alone (no scene, no components), so that the very
// same water can be timed natively and in the browser's page.
#include <vector>

#include "platform/fluid/fluid_contact.h"
#include "platform/fluid/fluid_simulation.h"

namespace rv::fluid {

/// A square block of `particles` particles (radius 0.05) in the left third of a closed tank three
/// blocks wide falls and runs across; physics steps of 0.02 s in 4 substeps, the simulation's
/// default settings, the loops on `runner` (nullptr: this thread).
class DamBreak {
  public:
    explicit DamBreak(int particles, RangeRunner* runner = nullptr);
    /// One physics step.
    void step();
    /// Steps `warmUp` times, then `steps` times timing each; the median in milliseconds.
    double medianStepMs(int warmUp, int steps);
    /// Particles outside the tank by more than a radius, or gone.
    int lost() const;
    const FluidSimulation& simulation() const { return sim_; }

  private:
    FluidSimulation sim_;
    std::vector<FluidColliderState> walls_;
    FluidContacts contacts_;
    int particles_ = 0;
    float width_ = 0, height_ = 0;
};

}  // namespace rv::fluid
