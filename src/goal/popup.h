#pragma once
// A scale-in from nothing for any scene object, started by a binding made in the scene (a
// button, a call by name).
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

class Popup : public rv::Component {
  public:
    /// Seconds before the scale-in starts.
    float delay = 0.0f;
    /// Seconds the scale-in takes.
    float duration = 0.25f;
    rv::Ease ease = rv::Ease::OutBack;
    /// Shrunk to nothing on the first frame, waiting for Play.
    bool startHidden = true;

    Popup();

    /// Scales the object in from nothing to the scale it was made with.
    void Play();

  protected:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    rv::Vec3 _originalScale{1, 1, 1};
};
