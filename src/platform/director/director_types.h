#pragma once

namespace rv {
class TypeRegistry;
/// Registers the virtual camera for scene files.
void registerDirectorTypes(TypeRegistry& registry);
}  // namespace rv
