#pragma once
// What the renderer asks of anything drawn in the scene's blended pass (sprites, lines, particles,
// labels): where it stands for sorting, and the quads it adds to the batch. Components of any
// platform kind take part by deriving from it next to Component.
#include "platform/base/math.h"

namespace rv {

class QuadBatch;
class Renderer;
class Camera;

struct SceneDrawContext {
    Renderer& renderer;
    QuadBatch& batch;
    const Camera& camera;
    /// The camera's world position and axes, for quads that face it.
    Vec3 eye{0, 0, 0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
};

class SceneDrawable {
  public:
    virtual ~SceneDrawable() = default;
    /// Shown this frame (usually: active and enabled).
    virtual bool drawVisible() const = 0;
    /// The world point whose distance from the camera orders it among the blended things.
    virtual Vec3 drawPosition() const = 0;
    /// Higher orders draw later (on top), whatever the distance.
    virtual int drawOrder() const { return 0; }
    virtual void draw(SceneDrawContext& context) = 0;
};

}  // namespace rv
