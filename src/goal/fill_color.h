#pragma once
// Sets or animates the colour of a liquid container's liquid: the "_Tint" of the liquid shader,
// on the container renderer's own material copy.
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace rv {
class Material;
class MeshRenderer;
}  // namespace rv

class FillColor : public rv::Component {
  public:
    /// Seconds of an animated colour change.
    float duration = 2.0f;
    /// Seconds before an animated colour change starts.
    float delay = 0.0f;
    rv::Ease ease = rv::Ease::InBack;
    /// The container's renderer, taken from this object when created.
    rv::Ref<rv::MeshRenderer> meshRenderer;

    /// The shader property that holds the liquid's colour.
    static constexpr const char* Tint = "_Tint";

    float Duration() const { return duration; }
    float Delay() const { return delay; }
    /// The target of the last animated change (an instant change leaves it as it was).
    rv::Color CurrentColor() const { return _currentColor; }

    /// Sets the tint at once, or tweens it there with this component's duration, delay and ease
    /// (the target counts as current as soon as the change is asked for).
    void Set(rv::Color color, bool instant);

  protected:
    void onCreate() override;

  private:
    rv::Color _currentColor{0, 0, 0, 0};
};
