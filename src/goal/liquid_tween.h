#pragma once
// What the drivers of a liquid container's material (its fill, its tint) share: the timing of
// an animated change, authored on the component, and the container's renderer, whose own
// material copy they change.
#include <string_view>

#include "platform/base/lifetime.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"

namespace rv {
class Material;
class MeshRenderer;
}  // namespace rv

class LiquidTween : public rv::Component {
  public:
    /// Seconds of an animated change.
    float duration = 2.0f;
    /// Seconds before an animated change starts.
    float delay = 0.0f;
    rv::Ease ease = rv::Ease::InBack;
    /// The container's renderer, taken from this object when created.
    rv::Ref<rv::MeshRenderer> meshRenderer;

    float Duration() const { return duration; }
    float Delay() const { return delay; }

  protected:
    void onCreate() override;
    /// The renderer's own material; nullptr, with a warning that `what` ("the fill") is not
    /// shown, when the renderer is missing.
    rv::Material* TargetMaterial(std::string_view what);
};
