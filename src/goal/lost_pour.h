#pragma once
// Notices a pour that has run out short of the goal, so the player is offered a way out instead
// of watching a level that just sits: every emitter has poured all it ever will (a bubble still
// to pop is water yet to come), the water has been at rest for a while (or is gone altogether),
// no water has reached the goal's mouth for the end's wait, and the level has not ended. Then
// the user interface says so and its Retry button pulses; a press, or water reaching the goal,
// takes it back.
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {
class FluidSolver;
}
class GoalEndTrigger;
class GoalScore;

class LostPour : public rv::Component {
  public:
    /// Seconds without water at the goal before the pour counts as lost; 0 takes the goal's own
    /// end wait.
    float wait = 0.0f;
    /// Metres per second under which the water counts as at rest (its mean speed, smoothed over
    /// about a second), and how long it must have stayed so: water pooled behind a ridge may be
    /// waiting for the player.
    float restSpeed = 0.3f;
    float restTime = 6.0f;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    /// Whether the pour is over and the goal waited long enough; `gone` when no water is left.
    bool PourIsOver(bool& gone);
    void Show(bool lost, bool gone = false);

    rv::Ref<GoalScore> _goal;
    rv::Ref<GoalEndTrigger> _end;
    /// The level's water, found once on the first frame.
    std::vector<rv::Ref<rv::FluidSolver>> _solvers;
    bool _showing = false;
    float _atRest = 0.0f;
    float _meanSpeed = 0.0f;
};
