#pragma once
// The game's side of the water: phone tuning of the emitters, what water touching colliders does,
// and emitters that stop for good once their water is all out.
#include <memory>
#include <vector>

#include "ground/settings_so.h"
#include "platform/base/lifetime.h"
#include "platform/fluid/fluid_contact.h"
#include "platform/scene/component.h"

namespace rv {
class FluidBlueprint;
class FluidEmitter;
class FluidSolver;
class FluidUpdater;
}  // namespace rv

/// On phones: each emitter's blueprint swapped for its phone size class, speed 10 and spread
/// 0.6, and one solver substep per physics step instead of four.
class BlueprintMobileBuild : public rv::Component {
  public:
    std::shared_ptr<SettingsSO> settings;
    std::shared_ptr<rv::FluidBlueprint> origExtraLarge, origLarge, origMedium, origSmall1,
        origSmall2;
    std::shared_ptr<rv::FluidBlueprint> mobileExtraLarge, mobileLarge, mobileMedium, mobileSmall1,
        mobileSmall2;

  protected:
    void onFirstFrame() override;

  private:
    void MobileBuild();
    std::vector<rv::FluidEmitter*> _emitters;
    rv::Ref<rv::FluidUpdater> _solverUpdater;
};

/// Turns water contacts into game events: "WaterDestroy" removes the particle, "Bubble" pops the
/// bubble (when enabled), "Goal" restarts the goal's end countdown.
class WaterCollision : public rv::Component {
  public:
    bool enableBubbleCollision = false;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void Solver_OnContacts(rv::FluidSolver& sender, const rv::FluidContacts& contacts);
    rv::Ref<rv::FluidSolver> _solver;
    uint64_t _subscription = 0;
};

/// Stops its fluid emitter for good once every particle of the blueprint is in use.
class Emitter : public rv::Component {
  public:
    rv::Ref<rv::FluidEmitter> emitter;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
};
