#pragma once
// Which view is live: the goal view first, the play view after a moment, the end view when the
// level ends. Phones use a second set of three cameras.
#include <memory>

#include "ground/settings_so.h"
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

class CameraSwitch : public rv::Component {
  public:
    std::shared_ptr<SettingsSO> settings;
    /// Seconds the goal view stays live before the play view.
    float timeBeforeSwitch = 1.0f;
    /// The end view (the goal reads it).
    rv::Ref<rv::Transform> _endCam;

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

  private:
    void EnableCam1();
    void EnableCam2();

    static rv::Ref<CameraSwitch> _instance;
    rv::Ref<rv::Transform> _cam1;
    rv::Ref<rv::Transform> _goalCam;
};
