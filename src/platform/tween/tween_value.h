#pragma once
// How each kind of tweened value blends, and what "adding the change again" means for it.
#include <cmath>

#include "platform/base/math.h"

namespace rv {

/// Value rules of a tweenable type T:
/// - blend(a, b, t): a at t = 0 and b at t = 1 exactly; t outside [0, 1] extrapolates (for the
///   curves that overshoot).
/// - change(a, b): what takes a to b.
/// - shift(v, change, n): v with the change applied n times (n may be negative).
template <class T>
struct TweenValue {
    static T blend(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
    static T change(const T& a, const T& b) { return b - a; }
    static T shift(const T& v, const T& change, int n) {
        return v + change * static_cast<float>(n);
    }
};

template <>
struct TweenValue<Color> {
    static Color blend(const Color& a, const Color& b, float t) {
        const float s = 1.0f - t;
        return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
    }
    static Color change(const Color& a, const Color& b) {
        return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a};
    }
    static Color shift(const Color& v, const Color& c, int n) {
        const float k = static_cast<float>(n);
        return {v.r + c.r * k, v.g + c.g * k, v.b + c.b * k, v.a + c.a * k};
    }
};

/// Rotations blend along the shortest arc; a change is the rotation from a to b in a's own frame.
template <>
struct TweenValue<Quat> {
    static Quat blend(const Quat& a, const Quat& b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return glm::normalize(glm::slerp(a, b, t));
    }
    static Quat change(const Quat& a, const Quat& b) { return glm::normalize(glm::inverse(a) * b); }
    static Quat shift(const Quat& v, const Quat& c, int n) {
        if (n == 0) return v;
        // The change as an angle about an axis, taken n times.
        const Quat q = c.w < 0 ? -c : c;
        const float half = std::acos(glm::clamp(q.w, -1.0f, 1.0f));
        const float s = std::sin(half);
        if (s < 1e-7f) return v;
        const Vec3 axis = Vec3(q.x, q.y, q.z) / s;
        const float a = half * static_cast<float>(n);
        return glm::normalize(v * Quat(std::cos(a), axis * std::sin(a)));
    }
};

}  // namespace rv
