#pragma once
// One trigger volume of the goal, at its height in the glass (or a ring): a float tagged
// "ScoreCheck" entering it starts the end countdown and counts its step.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

class GlassFaces;
class GoalEndTrigger;

class GoalTrigger : public rv::Component {
  public:
    /// The glass to advance; empty for a ring goal.
    rv::Ref<GlassFaces> glassFaces;
    /// Step of this trigger, 0 for the lowest.
    int index = 0;
    /// The end countdown to start; may be empty.
    rv::Ref<GoalEndTrigger> endTrigger;

  protected:
    void onTriggerEnter(rv::Collider& other) override;
};
