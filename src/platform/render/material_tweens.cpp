/*
 * Builds tweens on a material's named properties by giving tweenProperty a getter and a setter
 * that look the property up by name. An unset property therefore starts from the getter's default,
 * 0 or white.
 */
#include "platform/render/material_tweens.h"

#include "platform/render/material.h"
#include "platform/tween/property_tweens.h"

namespace rv {

ValueTween<float>& tweenFloat(Tweens& tweens, Material& material, std::string name, float end,
                              float seconds) {
    // The lambdas hold their own copies of the name because they are still called after this
    // function has returned.
    return tweenProperty(
        tweens, material, [name](Material& m) { return m.getFloat(name); },
        [name](Material& m, float v) { m.setFloat(name, v); }, end, seconds);
}

ValueTween<Color>& tweenColor(Tweens& tweens, Material& material, std::string name, Color end,
                              float seconds) {
    return tweenProperty(
        tweens, material, [name](Material& m) { return m.getColor(name); },
        [name](Material& m, const Color& v) { m.setColor(name, v); }, end, seconds);
}

}  // namespace rv
