#pragma once

namespace rv {
class TypeRegistry;
/// Registers the user-interface components (canvas, image, button, canvas group) for scene files.
void registerUiTypes(TypeRegistry& registry);
}  // namespace rv
