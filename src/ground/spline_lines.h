#pragma once
// A guide line through the placement points of a ground spline's collider chain, shown when the
// settings ask for it.
#include <memory>

#include "ground/settings_so.h"
#include "platform/assets/assets.h"
#include "platform/base/lifetime.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/component.h"

namespace Ground {
class SplineCollider;
}

class SplineLines : public rv::Component {
  public:
    std::shared_ptr<SettingsSO> settings;
    /// Carries a line renderer; one copy is made.
    std::shared_ptr<rv::TemplateAsset> line;

    rv::LineRenderer* Renderer() const { return _renderer.get(); }

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    rv::Ref<Ground::SplineCollider> _splineCollider;
    rv::Ref<rv::LineRenderer> _renderer;
};
