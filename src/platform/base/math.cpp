/*
 * Converts between quaternions and Euler angles in degrees, and builds rotations from an axis or a
 * viewing direction. Directions of no usable length give the identity rotation.
 */
#include "platform/base/math.h"

#include <cmath>

namespace rv {

Quat quatFromEulerDegrees(Vec3 d) {
    const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    // The rightmost factor acts first, and eulerDegreesFromQuat() relies on this same order.
    return qy * qx * qz;
}

static float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 eulerDegreesFromQuat(const Quat& qIn) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all of the remaining turn into y.
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        // Only y and z combined can be recovered here: angles (90, 30, 10) read back as (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

Quat quatAngleAxis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (len <= 0) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat quatLookRotation(Vec3 forward, Vec3 up) {
    const float fl = glm::length(forward);
    if (fl <= 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 z = forward / fl;
    Vec3 x = glm::cross(up, z);
    // When up is parallel to forward, or zero, another axis not parallel to forward stands in.
    if (glm::length(x) <= 1e-6f) {
        x = glm::cross(std::fabs(z.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace rv
