#pragma once
// Tweens of any object's property reached through its own getter and setter, for the bindings
// that each platform kind adds (a sprite's colour, an image's opacity, a material's float).
// The object needs a lifeToken(); the tween is keyed on the object's address.
#include <functional>
#include <type_traits>

#include "platform/tween/tweens.h"

namespace rv {

/// Tweens the property that `get` reads and `set` writes on `object` (member functions or
/// callables taking the object) to `end` over `seconds`.
template <class Object, class Get, class Set,
          class T = std::decay_t<std::invoke_result_t<Get&, Object&>>>
ValueTween<T>& tweenProperty(Tweens& tweens, Object& object, Get get, Set set,
                             const std::type_identity_t<T>& end, float seconds) {
    Object* o = &object;
    return tweens.to(
        o, o->lifeToken(), [o, get] { return std::invoke(get, *o); },
        [o, set](const T& v) { std::invoke(set, *o, v); }, end, seconds);
}

/// Tweens only the alpha of a colour property, leaving its other channels to whoever sets them.
template <class Object, class Get, class Set>
ValueTween<float>& tweenAlpha(Tweens& tweens, Object& object, Get get, Set set, float alpha,
                              float seconds) {
    Object* o = &object;
    return tweens.to(
        o, o->lifeToken(), [o, get] { return Color(std::invoke(get, *o)).a; },
        [o, get, set](float a) {
            Color c = std::invoke(get, *o);
            c.a = a;
            std::invoke(set, *o, c);
        },
        alpha, seconds);
}

}  // namespace rv
