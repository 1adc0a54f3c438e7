#pragma once
// Props: a pipe turned by a tappable switch, a water wheel, a one-off push, render-queue masks
// and the frame-rate label.
#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class Camera;
class Rigidbody;
class MeshRenderer;
}  // namespace rv

/// A pipe that turns to an angle about its local z axis; a new turn interrupts one in progress.
class PipeRotate : public rv::Component {
  public:
    /// Seconds of one turn.
    float rotationDuration = 2.0f;
    void Rotate(float angle);
};

/// The tappable switch beside a pipe: each tap turns the pipe to the next angle of the list.
class PipeRotationSwitch : public rv::Component {
  public:
    std::vector<float> angles;
    rv::Vec3 punchForce{0, 0, 0};
    float punchDuration = 0.1f;
    float raycastRange = 100.0f;

    int Index() const { return _index; }
    /// Applies one tap: the punch, then the next angle.
    void Switch();

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void PunchScale();

    rv::Ref<PipeRotate> _pipe;
    rv::Ref<rv::Camera> _camera;
    int _index = 0;
};

/// Spins its object about its local z axis for ever, one turn every `duration` seconds.
class WaterWheel : public rv::Component {
  public:
    float duration = 5.0f;

  protected:
    void onFirstFrame() override { Play(); }

  private:
    void Play();
};

/// Gives the rigid body on its object one push, `delay` seconds after the level starts.
class AddForce : public rv::Component {
  public:
    rv::Vec3 force{1, 1, 1};
    float delay = 0.5f;

    AddForce();

  protected:
    void onFirstFrame() override;

  private:
    void Force();
    rv::Ref<rv::Rigidbody> _rb;
};

/// Gives the chosen renderers' own materials a render queue, to draw them in a set order.
class MaskObject : public rv::Component {
  public:
    std::vector<rv::Ref<rv::MeshRenderer>> meshRenderers;
    int renderQueue = 2999;

  protected:
    void onFirstFrame() override;
};
