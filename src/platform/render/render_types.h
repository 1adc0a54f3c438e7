#pragma once

namespace rv {
class TypeRegistry;
/// Registers the drawing components (cameras, mesh, sprite and line renderers, particle
/// effects) and the material asset so scene files can use them.
void registerRenderTypes(TypeRegistry& registry);
}  // namespace rv
