#pragma once
// Tweens of a material's named float and colour properties. The material is the target (kill and
// is-tweening queries match its address) and the tweens end with it.
#include <string>

#include "platform/base/math.h"
#include "platform/tween/value_tween.h"

namespace rv {

class Material;
class Tweens;

/// Tweens the float property `name` from its value when the tween starts to `end`.
ValueTween<float>& tweenFloat(Tweens& tweens, Material& material, std::string name, float end,
                              float seconds);
/// Tweens the colour property `name` from its value when the tween starts to `end`.
ValueTween<Color>& tweenColor(Tweens& tweens, Material& material, std::string name, Color end,
                              float seconds);

}  // namespace rv
