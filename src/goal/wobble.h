#pragma once
// Makes a liquid container's surface slosh when the container moves or turns: motion feeds two
// amplitudes that die out over time while a sine swings them, sent to the liquid shader as
// "_WobbleX" and "_WobbleZ" (the surface's lean along x and z).
#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace rv {
class MeshRenderer;
}

class Wobble : public rv::Component {
  public:
    /// The most wobble one frame's motion adds, and the gain from speed to wobble.
    float MaxWobble = 0.03f;
    /// Oscillations per second of the slosh.
    float WobbleSpeed = 1.0f;
    /// Per second: how fast the wobble dies out.
    float Recovery = 1.0f;

    /// Adds a push to the slosh as the container's own motion would (water poured in, a knock):
    /// `x` to the lean along x, `z` along z, each kept within MaxWobble.
    void Stir(float x, float z);

    // What the last frame measured and sent, for inspection.
    float WobbleAmountX() const { return wobbleAmountX; }
    float WobbleAmountZ() const { return wobbleAmountZ; }
    float WobbleAmountToAddX() const { return wobbleAmountToAddX; }
    float WobbleAmountToAddZ() const { return wobbleAmountToAddZ; }
    rv::Vec3 Velocity() const { return velocity; }
    rv::Vec3 AngularVelocity() const { return angularVelocity; }

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    rv::Ref<rv::MeshRenderer> rend;
    /// World position at the end of the previous frame.
    rv::Vec3 lastPos{0, 0, 0};
    /// (lastPos - position) / frame time.
    rv::Vec3 velocity{0, 0, 0};
    /// World Euler angles (degrees) at the end of the previous frame.
    rv::Vec3 lastRot{0, 0, 0};
    /// Euler angles now minus lastRot: degrees per frame, not per second.
    rv::Vec3 angularVelocity{0, 0, 0};
    float wobbleAmountX = 0, wobbleAmountZ = 0;
    float wobbleAmountToAddX = 0, wobbleAmountToAddZ = 0;
    /// Radians per second.
    float pulse = 0;
    float time = 0.5f;
};
