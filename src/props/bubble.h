#pragma once
// Bubbles hold water back until they are popped, by a tap or (spheres) by the water itself.
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class Camera;
}
class GoalPopupText;

/// What both kinds of bubble share: a tap on the bubble pops it, once, growing it to `scale`.
class TappedBubble : public rv::Component {
  public:
    /// Local scale the bubble grows to as it pops.
    rv::Vec3 scale{1, 1, 1};
    float duration = 0.3f;
    /// True once popped; every later pop is ignored.
    bool callOnce = false;
    float raycastRange = 100.0f;

    virtual void Pop() = 0;

  protected:
    /// Takes the main camera, through which taps are cast.
    void onFirstFrame() override;
    /// A tap pops only the bubble it hit: the hit one answers it, the others ignore it.
    void onFrame() override;

  private:
    rv::Ref<rv::Camera> _camera;
};

/// A bubble that rocks while idle and pops when tapped.
class Bubble : public TappedBubble {
  public:
    void Pop() override;
    void DisableGO();

  protected:
    void onFirstFrame() override;
};

/// A bubble whose component sits on its sphere (a child of the bubble); water touching the
/// sphere pops it too.
class BubbleSphere : public TappedBubble {
  public:
    void Pop() override;
    /// Deactivates the whole bubble (the sphere's parent).
    void DisableGO();

  protected:
    /// Answers the water's "WaterPop" (goal/fluid_setup.h), popping once.
    void onCreate() override;

  private:
    /// Plays the popup text the sphere holds, if any and not already showing. Runs when the
    /// sphere pops; the text moves to `outside` first (where and as big as it was placed), so
    /// it outlives the bubble.
    void ShowText(rv::Transform* outside);

    rv::Ref<GoalPopupText> _text;
};

/// An idle sway about the local z axis (the water shown inside a bubble).
class BubbleWater : public rv::Component {
  public:
    float duration = 1.0f;
    float swayAngle = 30.0f;

  protected:
    void onFirstFrame() override;
};
