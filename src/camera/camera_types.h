#pragma once

namespace rv {
class TypeRegistry;
}

/// Registers the camera rig's components.
void RegisterCameraTypes(rv::TypeRegistry& registry);
