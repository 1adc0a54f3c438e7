#pragma once
// Sets or animates how full a liquid container is drawn: the "_FillAmount" of the liquid shader,
// on the container renderer's own material copy.
#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace rv {
class Material;
class MeshRenderer;
}  // namespace rv

class FillAmount : public rv::Component {
  public:
    /// Seconds of an animated fill change.
    float duration = 2.0f;
    /// Seconds before an animated fill change starts.
    float delay = 0.0f;
    rv::Ease ease = rv::Ease::InBack;
    /// The container's renderer, taken from this object when created.
    rv::Ref<rv::MeshRenderer> meshRenderer;

    /// The shader property that holds the fill (materials address properties by name).
    static constexpr const char* Amount = "_FillAmount";

    float Duration() const { return duration; }
    float Delay() const { return delay; }

    /// Sets the fill at once, or tweens it there from where it is with this component's
    /// duration, delay and ease.
    void Set(float fill, bool instant);
    /// Tweens the fill to `val` over `seconds`, at once and with the tween engine's default ease.
    void SetEmpty(float val, float seconds);

  protected:
    void onCreate() override;

  private:
    /// The renderer's own material; nullptr (with a warning) when the renderer is missing.
    rv::Material* TargetMaterial();
};
