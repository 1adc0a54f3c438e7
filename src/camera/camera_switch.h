#pragma once
// Which view is live: the goal view first, the play view after a moment, the end view when the
// level ends. Phones use a second set of three cameras, whose play and end views open wide
// enough to show the whole level across a narrow (upright) screen.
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
    /// Room (world units) kept beside the level on each side when the phone views widen to show
    /// all of it.
    float phoneFitMargin = 2.0f;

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
    /// The ground's control points as first gathered (before any drag), the goal's walls and the
    /// emitters, in world x; false while the ground is not gathered yet.
    bool MeasureLevel();
    /// Each phone view that must show the whole level: its lens and its authored field of view.
    struct WideView {
        rv::Ref<rv::VirtualCamera> lens;
        float fieldOfView = 60.0f;
    };
    void KeepWide(rv::Transform* view);

    static rv::Ref<CameraSwitch> _instance;
    rv::Ref<rv::Transform> _cam1;
    rv::Ref<rv::Transform> _goalCam;
    std::vector<WideView> _wideViews;
    /// The level's extent in world x with the margin (min, max); empty (min > max) until measured.
    rv::Vec2 _levelSpan{1, -1};
};
