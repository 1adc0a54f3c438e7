#pragma once

namespace rv {
class TypeRegistry;
/// Registers the drawing components (cameras, renderers) so scene files can use them.
void registerRenderTypes(TypeRegistry& registry);
}  // namespace rv
