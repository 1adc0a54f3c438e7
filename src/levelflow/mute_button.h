#pragma once
// The sound's on/off button of the level's user interface: a click silences the game or brings
// its sound back, the choice is saved (key "Muted", 1 for silent) and outlives the run, and the
// button's icon shows the state.
#include <string>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {
class Image;
}

class MuteButton : public rv::Component {
  public:
    /// The persistent key of the choice (an integer, 1: muted).
    static constexpr const char* kKey = "Muted";

    /// The image that shows the state.
    rv::Ref<rv::Image> icon;
    /// Texture asset paths of the icon with the sound on and off.
    std::string soundOn;
    std::string soundOff;

    MuteButton();

    /// Turns the sound off or on again (bound to the button as "Toggle").
    void Toggle();
    bool muted() const { return _muted; }

  protected:
    void onCreate() override;

  private:
    void Apply();
    bool _muted = false;
};
