/*
 * Measures a box by taking one corner and its three neighbours into world space, where each
 * distance from the shared corner p0 is one edge. A local x edge of 2 under an x scale of 3 gives
 * 6.
 */
#include "core/utils/collider_helper.h"

#include <glm/geometric.hpp>

#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace Tavo::Core::Scripts::Helper::Utils {

rv::Vec3 ColliderHelper::GetWorldSize(const rv::BoxCollider& box) {
    const rv::Transform& t = box.object().transform();
    const rv::Vec3 c = box.center;
    const rv::Vec3 h = box.size * 0.5f;
    const rv::Vec3 p0 = t.transformPoint(c + rv::Vec3(h.x, h.y, h.z));
    const rv::Vec3 p1 = t.transformPoint(c + rv::Vec3(h.x, h.y, -h.z));
    const rv::Vec3 p2 = t.transformPoint(c + rv::Vec3(h.x, -h.y, h.z));
    const rv::Vec3 p3 = t.transformPoint(c + rv::Vec3(-h.x, h.y, h.z));
    return {glm::distance(p0, p3), glm::distance(p0, p2), glm::distance(p0, p1)};
}

}  // namespace Tavo::Core::Scripts::Helper::Utils
