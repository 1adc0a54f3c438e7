#pragma once
// Tweens of a transform's pose. Each is keyed on the transform (kill and isTweening take its
// address) and ends silently when its object is destroyed.
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"

namespace rv {

// World position, whole or one axis.
ValueTween<Vec3>& tweenPosition(Tweens& tweens, Transform& t, Vec3 end, float seconds);
ValueTween<float>& tweenPositionX(Tweens& tweens, Transform& t, float end, float seconds);
ValueTween<float>& tweenPositionY(Tweens& tweens, Transform& t, float end, float seconds);
ValueTween<float>& tweenPositionZ(Tweens& tweens, Transform& t, float end, float seconds);

// Position in the parent's space, whole or one axis.
ValueTween<Vec3>& tweenLocalPosition(Tweens& tweens, Transform& t, Vec3 end, float seconds);
ValueTween<float>& tweenLocalPositionX(Tweens& tweens, Transform& t, float end, float seconds);
ValueTween<float>& tweenLocalPositionY(Tweens& tweens, Transform& t, float end, float seconds);
ValueTween<float>& tweenLocalPositionZ(Tweens& tweens, Transform& t, float end, float seconds);

/// Local rotation to `end` the shortest way (at most half a turn).
ValueTween<Quat>& tweenLocalRotation(Tweens& tweens, Transform& t, Quat end, float seconds);
/// Local rotation to the Euler angles `degrees`, the shortest way.
ValueTween<Quat>& tweenLocalEulerAngles(Tweens& tweens, Transform& t, Vec3 degrees, float seconds);
/// Local rotation turned further by the Euler angles `degrees` about the object's own axes,
/// from where it is at the start; whole turns and more are kept (360 is one full turn).
ValueTween<Vec3>& tweenLocalRotationBy(Tweens& tweens, Transform& t, Vec3 degrees, float seconds);

ValueTween<Vec3>& tweenLocalScale(Tweens& tweens, Transform& t, Vec3 end, float seconds);
/// Pushes the local scale by `punch` and springs it back (see Tweens::punch). A punch of the
/// scale still running is first ended at its rest, so punches in quick succession play around
/// the same scale.
PunchTween<Vec3>& punchLocalScale(Tweens& tweens, Transform& t, Vec3 punch, float seconds,
                                  int vibrations = 10, float elasticity = 1.0f);

}  // namespace rv
