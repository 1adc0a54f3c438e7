#pragma once
// Readable names of component types: the name a type was registered under, or its C++ name.
#include <string>
#include <typeindex>
#include <typeinfo>

namespace rv {

void registerTypeName(const std::type_info& type, std::string name);
/// nullptr when the type was never registered.
const std::string* registeredTypeName(const std::type_info& type);
/// The C++ name, e.g. "Tavo::Core::Manager::ManagersController".
std::string demangledTypeName(const std::type_info& type);

}  // namespace rv
