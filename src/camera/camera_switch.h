#pragma once
// Which view is live: the goal view first, the play view after a moment, the end view when the
// level ends. Phones use a second set of three cameras. Each view frames its own rectangle of the
// ground's plane to the screen, whatever its shape, and follows a resize or a turn of the phone.
#include <memory>
#include <vector>

#include "ground/settings_so.h"
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class VirtualCamera;
}

class CameraSwitch : public rv::Component {
  public:
    std::shared_ptr<SettingsSO> settings;
    /// Seconds the goal view stays live before the play view.
    float timeBeforeSwitch = 1.0f;
    /// The end view (the goal reads it).
    rv::Ref<rv::Transform> _endCam;
    // What each view frames, in world x and y of the ground's plane: it fills `frameFill` of the
    // screen along the axis that binds and leaves room along the other. A view whose rectangle
    // is empty (min not below max) keeps the place it was authored at.
    /// The level: its ground, goal and spouts with a margin (play view).
    rv::Vec2 playBoundsMin{0, 0}, playBoundsMax{0, 0};
    /// The goal and its messages (goal view).
    rv::Vec2 goalBoundsMin{0, 0}, goalBoundsMax{0, 0};
    /// The level and the meter that slides in beside the goal (end view).
    rv::Vec2 endBoundsMin{0, 0}, endBoundsMax{0, 0};
    /// Share of the screen a framed rectangle spans along the axis that binds. Usually 0.9.
    float frameFill = 0.9f;
    /// Share of the screen's height at the top that the play and end views keep clear of the
    /// level, for the buttons there. Usually 0.1.
    float frameTopClear = 0.0f;

    /// The camera switcher of the loaded level: the last one created.
    static CameraSwitch* Instance() { return _instance.get(); }

    CameraSwitch();
    /// The end view: the other two cameras off, the end camera live.
    void EnableEndCam();

    rv::Transform* PlayCam() const { return _cam1.get(); }
    rv::Transform* GoalCam() const { return _goalCam.get(); }

  protected:
    void onCreate() override { _instance.reset(this); }
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void EnableCam1();
    void EnableCam2();
    /// Places the views of the set in use for the screen's shape now.
    void FrameViews();

    static rv::Ref<CameraSwitch> _instance;
    rv::Ref<rv::Transform> _cam1;
    rv::Ref<rv::Transform> _goalCam;
};
