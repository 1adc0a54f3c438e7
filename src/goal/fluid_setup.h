#pragma once
// The game's side of the water: phone tuning of the emitters, what water touching colliders does,
// and emitters that stop for good once their water is all out.
#include <memory>
#include <vector>

#include "goal/water_sound.h"
#include "ground/settings_so.h"
#include "platform/base/lifetime.h"
#include "platform/fluid/fluid_contact.h"
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

namespace rv {
class FluidBlueprint;
class FluidEmitter;
class FluidSolver;
class FluidUpdater;
}  // namespace rv

/// How an emitter pours on phones, authored beside its FluidEmitter: phones carry fewer, larger
/// particles, so each spout and bubble says which blueprint it takes there and at what speed
/// and spread it pours.
class EmitterPhoneTuning : public rv::Component {
  public:
    /// The phone's water; empty keeps the emitter's own.
    std::shared_ptr<rv::FluidBlueprint> blueprint;
    /// Metres per second along the nozzle on phones.
    float speed = 2.0f;
    /// Metres per second of random spread per axis on phones.
    float randomVelocity = 0.0f;
};

/// On phones: every emitter of the level that has an EmitterPhoneTuning takes its phone
/// blueprint, speed and spread (one without keeps its desktop values), and the solver runs one
/// substep per physics step instead of four.
class BlueprintMobileBuild : public rv::Component {
  public:
    /// One note for every emitter of this component's scene that has no phone tuning of its
    /// own: on phones it would pour its desktop water.
    static std::vector<rv::ContentNote> CheckPhoneTuning(const BlueprintMobileBuild& build);

  public:
    std::shared_ptr<SettingsSO> settings;

  protected:
    void onFirstFrame() override;

  private:
    void MobileBuild();
    std::vector<rv::FluidEmitter*> _emitters;
    rv::Ref<rv::FluidUpdater> _solverUpdater;
};

/// Turns water contacts into game events: "WaterDestroy" removes the particle, "Bubble" pops the
/// bubble (when enabled; its method "WaterPop"), "Goal" restarts the goal's end countdown (its
/// method "GoalTrigger"); and gives the water its sound (the pour and the splashes).
class WaterCollision : public rv::Component {
  public:
    bool enableBubbleCollision = false;

    const WaterSound& sound() const { return _sound; }

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void Solver_OnContacts(rv::FluidSolver& sender, const rv::FluidContacts& contacts);
    rv::Ref<rv::FluidSolver> _solver;
    uint64_t _subscription = 0;
    WaterSound _sound;
};

/// Stops its fluid emitter for good once every particle of the blueprint is in use.
class Emitter : public rv::Component {
  public:
    rv::Ref<rv::FluidEmitter> emitter;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
};
