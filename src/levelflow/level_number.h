#pragma once
// Says which level is being played ("Level 3") in a label of the user interface, from the build
// index of the level beside it.
#include <string>

#include "platform/scene/component.h"

class LevelNumber : public rv::Component {
  public:
    /// What goes before the number.
    std::string prefix = "Level ";

  protected:
    void onFirstFrame() override;
};
