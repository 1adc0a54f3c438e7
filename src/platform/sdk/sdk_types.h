#pragma once

namespace rv {
class TypeRegistry;
/// Registers the SDKs' settings assets so their files can be read and checked.
void registerSdkTypes(TypeRegistry& registry);
}  // namespace rv
