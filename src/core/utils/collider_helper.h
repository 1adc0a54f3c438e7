#pragma once
#include "platform/base/math.h"

namespace rv {
class BoxCollider;
}

namespace Tavo::Core::Scripts::Helper::Utils {

class ColliderHelper {
  public:
    /// The world lengths of the box's edges, measured along the box's own axes (x of the result
    /// is its local x edge), through every scale of its object and parents; never negative.
    static rv::Vec3 GetWorldSize(const rv::BoxCollider& box);
};

}  // namespace Tavo::Core::Scripts::Helper::Utils
