#pragma once
// The loading scene's timer: after a short wait it starts level 1.
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

class LoadingScreen : public rv::Component {
  public:
    /// Seconds of game time before level 1 is asked for.
    float levelLoadDelay = 1.0f;

  protected:
    void onFirstFrame() override;

  private:
    rv::Routine LoadFirstLevel();
};
