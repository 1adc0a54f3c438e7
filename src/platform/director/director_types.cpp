/*
 * Binds the component's type name and its two field names, as strings, to the C++ members they
 * stand for.
 */
#include "platform/director/director_types.h"

#include "platform/director/virtual_camera.h"
#include "platform/scene/reflection.h"

namespace rv {

void registerDirectorTypes(TypeRegistry& r) {
    r.component<VirtualCamera>("VirtualCamera")
        .field("fieldOfView", &VirtualCamera::fieldOfView)
        .field("nearClip", &VirtualCamera::nearClip);
}

}  // namespace rv
