#pragma once
// Shows the frame rate in a UI text label, refreshed twice a second of real time.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"

namespace rv {
class Label;
}

class FPSCounter : public rv::Component {
  public:
    rv::Ref<rv::Label> text;
    /// Real seconds until the next refresh.
    float timer = 0;

  protected:
    void onFirstFrame() override;
    void onFrame() override;
};
