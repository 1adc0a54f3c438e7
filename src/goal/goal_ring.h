#pragma once
// One ring of a ring goal: the first time water reaches it, it takes its "filled" look, gives a
// punch and shows its word through the goal's GoalPopup.
#include <memory>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class Material;
class MeshRenderer;
}  // namespace rv
class GoalPopup;

class GoalRing : public rv::Component {
  public:
    /// Which word of the GoalPopup this ring shows.
    int index = 0;
    /// The ring's "filled" material.
    std::shared_ptr<rv::Material> material;
    /// Strength of the punch on the ring's scale.
    rv::Vec3 punchForce{0, 0, 0};
    /// Seconds the punch lasts.
    float duration = 0.0f;

    /// Fills the ring, once: later calls do nothing. Called by the goal trigger when water
    /// reaches the ring.
    void RingFill();

  protected:
    void onFirstFrame() override;

  private:
    /// Finds the renderer and the word, and records the resting scale, once.
    void setUp();

    rv::Ref<rv::MeshRenderer> _renderer;
    rv::Vec3 _origScale{1, 1, 1};
    bool _callOnce = false;
    rv::Ref<GoalPopup> _goalPopup;
    bool _setUp = false;
};
