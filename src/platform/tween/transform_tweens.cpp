#include "platform/tween/transform_tweens.h"

#include <memory>

namespace rv {
namespace {

// One axis of a vector property, read and written through the transform's own calls.
template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
ValueTween<float>& axis(Tweens& tweens, Transform& t, int i, float end, float seconds) {
    Transform* tr = &t;
    return tweens.to(
        tr, tr->lifeToken(), [tr, i] { return (tr->*Get)()[i]; },
        [tr, i](float v) {
            Vec3 p = (tr->*Get)();
            p[i] = v;
            (tr->*Set)(p);
        },
        end, seconds);
}

template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
ValueTween<Vec3>& whole(Tweens& tweens, Transform& t, Vec3 end, float seconds) {
    Transform* tr = &t;
    return tweens.to(
        tr, tr->lifeToken(), [tr] { return (tr->*Get)(); }, [tr](const Vec3& v) { (tr->*Set)(v); },
        end, seconds);
}

}  // namespace

ValueTween<Vec3>& tweenPosition(Tweens& tweens, Transform& t, Vec3 end, float seconds) {
    return whole<&Transform::position, &Transform::setPosition>(tweens, t, end, seconds);
}
ValueTween<float>& tweenPositionX(Tweens& tweens, Transform& t, float end, float seconds) {
    return axis<&Transform::position, &Transform::setPosition>(tweens, t, 0, end, seconds);
}
ValueTween<float>& tweenPositionY(Tweens& tweens, Transform& t, float end, float seconds) {
    return axis<&Transform::position, &Transform::setPosition>(tweens, t, 1, end, seconds);
}
ValueTween<float>& tweenPositionZ(Tweens& tweens, Transform& t, float end, float seconds) {
    return axis<&Transform::position, &Transform::setPosition>(tweens, t, 2, end, seconds);
}

ValueTween<Vec3>& tweenLocalPosition(Tweens& tweens, Transform& t, Vec3 end, float seconds) {
    return whole<&Transform::localPosition, &Transform::setLocalPosition>(tweens, t, end, seconds);
}
ValueTween<float>& tweenLocalPositionX(Tweens& tweens, Transform& t, float end, float seconds) {
    return axis<&Transform::localPosition, &Transform::setLocalPosition>(tweens, t, 0, end,
                                                                         seconds);
}
ValueTween<float>& tweenLocalPositionY(Tweens& tweens, Transform& t, float end, float seconds) {
    return axis<&Transform::localPosition, &Transform::setLocalPosition>(tweens, t, 1, end,
                                                                         seconds);
}
ValueTween<float>& tweenLocalPositionZ(Tweens& tweens, Transform& t, float end, float seconds) {
    return axis<&Transform::localPosition, &Transform::setLocalPosition>(tweens, t, 2, end,
                                                                         seconds);
}

ValueTween<Quat>& tweenLocalRotation(Tweens& tweens, Transform& t, Quat end, float seconds) {
    Transform* tr = &t;
    return tweens.to(
        tr, tr->lifeToken(), [tr] { return tr->localRotation(); },
        [tr](const Quat& q) { tr->setLocalRotation(q); }, end, seconds);
}

ValueTween<Quat>& tweenLocalEulerAngles(Tweens& tweens, Transform& t, Vec3 degrees, float seconds) {
    return tweenLocalRotation(tweens, t, quatFromEulerDegrees(degrees), seconds);
}

ValueTween<Vec3>& tweenLocalRotationBy(Tweens& tweens, Transform& t, Vec3 degrees, float seconds) {
    // The tweened value is the angle turned so far, from 0; a rotation could not tell a whole
    // turn from none. Reading the start (also at each incremental loop) takes the rotation that
    // the angle is added to.
    Transform* tr = &t;
    auto base = std::make_shared<Quat>(tr->localRotation());
    return tweens.to(
        tr, tr->lifeToken(),
        [tr, base] {
            *base = tr->localRotation();
            return Vec3(0, 0, 0);
        },
        [tr, base](const Vec3& turned) {
            tr->setLocalRotation(*base * quatFromEulerDegrees(turned));
        },
        degrees, seconds);
}

ValueTween<Vec3>& tweenLocalScale(Tweens& tweens, Transform& t, Vec3 end, float seconds) {
    return whole<&Transform::localScale, &Transform::setLocalScale>(tweens, t, end, seconds);
}

PunchTween<Vec3>& punchLocalScale(Tweens& tweens, Transform& t, Vec3 punch, float seconds,
                                  int vibrations, float elasticity) {
    Transform* tr = &t;
    return tweens.punch(
        tr, tr->lifeToken(), [tr] { return tr->localScale(); },
        [tr](const Vec3& s) { tr->setLocalScale(s); }, punch, seconds, vibrations, elasticity,
        "localScale");
}

}  // namespace rv
