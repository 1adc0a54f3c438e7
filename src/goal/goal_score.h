#pragma once
// The goal's root: holds the score and plays the end of the level (the ground slides away, the
// meter slides in, its arrow climbs by the score while the bucket sinks, confetti for a full
// score, then the level-complete screen).
#include <memory>

#include "ground/settings_so.h"
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {
class ParticleEffect;
}
class UIManager;
class TouchControl;
class CameraSwitch;

class GoalScore : public rv::Component {
  public:
    static constexpr int kMaxScore = 4;

    std::shared_ptr<SettingsSO> settings;
    /// Goal steps reached, 0 to 4; raised by the glass.
    int score = 0;
    rv::Ref<rv::Transform> bucket;
    /// Its first child is the arrow.
    rv::Ref<rv::Transform> meter;
    /// Parent of the trigger volumes; switched off when measuring begins.
    rv::Ref<rv::Transform> triggers;
    rv::Ref<rv::ParticleEffect> confetti0;
    rv::Ref<rv::ParticleEffect> confetti1;

    /// How much higher the sound of score step `step` (1 to 4) is than the first: the steps
    /// climb a major chord to the octave.
    static float StepPitch(int step);

    /// Begins the measuring: the ground slides away and the meter slides in.
    void MoveMeter();
    /// One frame of the ground slide.
    void MoveGround();
    /// The arrow and bucket move by the score.
    void StartMeasure();
    void StartConfetti();
    void PlayConfetti();
    void EnableUI();
    /// Starts measuring at once, without the countdown.
    void Test();
    /// Jumps to the end of the measuring: the meter in place, the arrow and bucket at the
    /// score, confetti for a full score, and the level-complete screen open as soon as the
    /// pointer is let go. A tap anywhere does it once the meter has begun to move.
    void SkipToEnd();

    bool movingGround() const { return _moveGround; }

  protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    float ArrowTargetY() const;
    float BucketTargetY() const;

    float _arrowOrigYPos = 0;
    float _bucketOrigYPos = 0;
    rv::Ref<UIManager> _uiManager;
    rv::Ref<rv::Transform> _arrow;
    rv::Ref<TouchControl> _touch;
    bool _callOnce = false;
    rv::Ref<CameraSwitch> _cam;
    bool _moveGround = false;
    float _moveGroundtimer = 3.0f;
    /// The frame measuring began: a press in that same frame is not a tap to skip.
    long _measureFrame = -1;
    bool _skipped = false;
    bool _uiAfterSkip = false;
};
