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
    /// A level wider than one screen: the play view frames the play rectangle's full height and
    /// at least `playFollowWidth` of its width (world units; an upright phone would otherwise
    /// see a sliver), and rides along x on the follow rig that carries it, which keeps it from
    /// showing beyond the rectangle's sides. Off: the play view frames the whole rectangle and
    /// stands still.
    bool playFollow = false;
    float playFollowWidth = 0.0f;

    /// The camera switcher of the loaded level: the last one created.
    static CameraSwitch* Instance() { return _instance.get(); }

    CameraSwitch();
    /// The end view: the other two cameras off, the end camera live.
    void EnableEndCam();

    rv::Transform* PlayCam() const { return _cam1.get(); }
    rv::Transform* GoalCam() const { return _goalCam.get(); }
    /// Where the follow rig's x may go on the screen now (min, max), so that the play view shows
    /// nothing beyond the play rectangle's sides; both the middle when the view sees it whole.
    rv::Vec2 PlayFollowRange() const { return _followRange; }

  protected:
    void onCreate() override { _instance.reset(this); }
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void EnableCam1();
    void EnableCam2();
    /// Places the views of the set in use for the screen's shape now.
    void FrameViews();
    /// Places the following play view: the rig kept in its range and the lens on it.
    void FrameFollowView(rv::Transform& rig, rv::VirtualCamera& lens, float aspect);

    static rv::Ref<CameraSwitch> _instance;
    rv::Ref<rv::Transform> _cam1;
    rv::Ref<rv::Transform> _goalCam;
    rv::Vec2 _followRange{0, 0};
};
