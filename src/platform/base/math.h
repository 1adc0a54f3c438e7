#pragma once
// Vectors, quaternions and colours of the engine, and the degree-based Euler helpers.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour as four single-precision channels; never clamped.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

/// Rotation from Euler angles in degrees, applied about z, then x, then y (roll, pitch, yaw), the
/// order in which level authors think of a side-on scene.
Quat quatFromEulerDegrees(Vec3 degrees);
/// The Euler angles in degrees (each in [0, 360)) that quatFromEulerDegrees turns back into q.
Vec3 eulerDegreesFromQuat(const Quat& q);
/// Rotation of `degrees` about `axis` (need not be normalised).
Quat quatAngleAxis(float degrees, Vec3 axis);
/// Rotation whose z axis points along `forward` and whose y axis is as close to `up` as possible.
Quat quatLookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

}  // namespace rv
