#pragma once
// A polyline of constant width, drawn as flat strips facing the camera.
#include <vector>

#include "platform/base/math.h"
#include "platform/render/scene_drawable.h"
#include "platform/scene/component.h"

namespace rv {

class LineRenderer : public Component, public SceneDrawable {
  public:
    /// The points the line runs through, in world space (or the object's space when
    /// worldSpace is false).
    std::vector<Vec3> positions;
    bool worldSpace = true;
    /// Width in world units. Usually 0.02 to 0.2.
    float width = 0.1f;
    Color color = Color::white();
    /// Joins the last point back to the first.
    bool loop = false;
    int order = 0;

    bool drawVisible() const override { return isActiveAndEnabled() && positions.size() >= 2; }
    Vec3 drawPosition() const override;
    int drawOrder() const override { return order; }
    void draw(SceneDrawContext& context) override;
};

}  // namespace rv
