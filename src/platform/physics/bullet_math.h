#pragma once
// Conversions between the engine's vectors and the rigid world's (inside the physics kind only).
#include <btBulletDynamicsCommon.h>

#include "platform/base/math.h"

namespace rv {

inline btVector3 toBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform toBt(Vec3 position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}
inline Vec3 fromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace rv
