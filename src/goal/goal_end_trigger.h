#pragma once
// On the goal collider tagged "Goal": the end countdown. Every water contact restarts it; once it
// has been started by the first float to reach a trigger and then runs out, the end of the level
// begins.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

class GoalScore;

class GoalEndTrigger : public rv::Component {
  public:
    /// Seconds without water touching the goal before the level ends.
    float timeBeforeEnd = 5.0f;

    /// Restarts the countdown (every water particle touching the goal collider calls it).
    void GoalTrigger();
    void StartTimer(bool b);

    bool counting() const { return _startTimer; }
    float remaining() const { return _timer; }
    bool ended() const { return _callOnce; }
    /// Seconds of game time since water last touched the goal (since the level began when it
    /// never has).
    float SecondsSinceWater() const { return _sinceWater; }

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    bool _startTimer = false;
    float _sinceWater = 0.0f;
    float _timer = 5.0f;
    rv::Ref<GoalScore> _goalScore;
    bool _callOnce = false;
};
