#pragma once
// Shows a first-time player the drag a level expects: the pointer hand presses on a ground point
// and carries it toward where it should go, over and over, until the player's first press.
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

class Hand_UI;

class DragHint : public rv::Component {
  public:
    /// Where the drag starts and ends, in world x and y of the ground's plane.
    rv::Vec2 from{0, 0};
    rv::Vec2 to{0, 0};
    /// Seconds before the first showing (the goal view comes first), of one drag, and of the
    /// pause after it.
    float delay = 1.5f;
    float duration = 1.2f;
    float pause = 0.6f;

    /// True until the player's first press ends it.
    bool Running() const { return !_done; }

  protected:
    void onFrame() override;

  private:
    float _time = 0.0f;
    bool _done = false;
    /// The user interface's hand, found once its scene has come in beside the level.
    rv::Ref<Hand_UI> _hand;
};
