#pragma once

namespace rv {
class TypeRegistry;
/// Registers the text components (user-interface labels, labels in the scene) for scene files.
void registerTextTypes(TypeRegistry& registry);
}  // namespace rv
