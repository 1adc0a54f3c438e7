#pragma once

namespace rv {
class TypeRegistry;
/// Registers the fluid's components and its blueprint asset so scene files can use them.
void registerFluidTypes(TypeRegistry& registry);
}  // namespace rv
