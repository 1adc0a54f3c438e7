/*
 * Counts down only once StartTimer has switched it on, while each GoalTrigger call sets the
 * countdown back to full, and at zero starts the end camera and GoalScore's meter once.
 */
#include "goal/goal_end_trigger.h"

#include "camera/camera_switch.h"
#include "goal/goal_score.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

void GoalEndTrigger::onCreate() {
    _timer = timeBeforeEnd;
    exposeMethod("GoalTrigger", [this] { GoalTrigger(); });
}

void GoalEndTrigger::onFirstFrame() {
    _timer = timeBeforeEnd;
    _goalScore.reset(transform().root()->object().getComponent<GoalScore>());
}

void GoalEndTrigger::onFrame() {
    _sinceWater += world().time().deltaTime;
    if (!_startTimer) return;
    _timer -= world().time().deltaTime;
    // _timer keeps falling after the end, so without _callOnce the camera and meter would be
    // started again every frame.
    if (_timer <= 0 && !_callOnce) {
        if (CameraSwitch* cam = CameraSwitch::Instance()) cam->EnableEndCam();
        if (GoalScore* score = _goalScore.get()) score->MoveMeter();
        _callOnce = true;
    }
}

void GoalEndTrigger::GoalTrigger() {
    _timer = timeBeforeEnd;
    _sinceWater = 0.0f;
}

void GoalEndTrigger::StartTimer(bool b) {
    _startTimer = b;
}
