#pragma once
// Opacity (and whether buttons answer) for a whole subtree of the user interface: everything
// below is drawn with its alpha multiplied by the group's, and by any group above.
#include "platform/scene/component.h"

namespace rv {

class CanvasGroup : public Component {
  public:
    /// 0 invisible .. 1 as authored.
    float alpha = 1.0f;
    /// Buttons below answer the pointer.
    bool interactable = true;

    float getAlpha() const { return alpha; }
    void setAlpha(float a) { alpha = a; }
};

}  // namespace rv
