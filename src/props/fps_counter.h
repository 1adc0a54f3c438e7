#pragma once
// Shows the frame rate in a UI text label, refreshed twice a second of real time, when the game
// settings ask for it (showFps, or `--show-fps`); a counter without settings always shows.
#include <memory>

#include "ground/settings_so.h"
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {
class Label;
}

class FPSCounter : public rv::Component {
  public:
    rv::Ref<rv::Label> text;
    std::shared_ptr<SettingsSO> settings;
    /// Real seconds until the next refresh.
    float timer = 0;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
};
