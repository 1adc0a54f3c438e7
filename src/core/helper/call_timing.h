#pragma once
// Runs an action once after a delay, cancelled by an object's end or by a tag.
#include <functional>
#include <string>

namespace rv {
class SceneObject;
}

namespace Tavo::Core::Helper {

class CallTiming {
  public:
    /// Runs `action` once, `delay` seconds from now, unless `obj` is destroyed or inactive in the
    /// hierarchy when this is called or when the call comes due. With timeScaleDependent the
    /// wait is in game time, otherwise in real time (checked about 7 times a second).
    static void DelayInvoke(std::function<void()> action, float delay, rv::SceneObject* obj,
                            bool timeScaleDependent = true);
    /// Runs `action` once, `delay` seconds from now, unless the scheduler's routines of `tag` are
    /// killed first.
    static void DelayInvoke(std::function<void()> action, float delay, const std::string& tag,
                            bool timeScaleDependent = true);
};

}  // namespace Tavo::Core::Helper
