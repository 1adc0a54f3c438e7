#pragma once
// Virtual cameras: views a level authors place; the director makes the main camera follow the
// live one (the most recently activated of those that are active).
#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace rv {

class VirtualCamera : public Component {
  public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Near clip distance. Values at or below 0 leave the main camera's own near clip in force
    /// (a perspective view cannot clip behind its eye).
    float nearClip = 0.3f;

    /// When it last became live (frame count), so the newest active one wins.
    long liveSince() const { return liveSince_; }

  protected:
    void onEnable() override;

  private:
    long liveSince_ = 0;
};

/// Drives the main camera from the live virtual camera every frame, blending for a short moment
/// when the live camera changes.
class CameraDirector : public Service {
  public:
    explicit CameraDirector(World& world) : world_(world) {}
    static CameraDirector& of(World& world) { return world.service<CameraDirector>(); }

    /// Seconds a change of live camera takes; 0 cuts.
    float blendSeconds = 0.6f;

    void lateFrame(float dt) override;
    VirtualCamera* live() const { return live_.get(); }
    bool blending() const { return blendLeft_ > 0; }

  private:
    World& world_;
    Ref<VirtualCamera> live_;
    Vec3 fromPosition_{0, 0, 0};
    Quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60.0f;
    float blendLeft_ = 0;
};

}  // namespace rv
