/*
 * Keeps one process-wide table from C++ types to registered names and can turn a compiler's type
 * name into readable form.
 */
#include "platform/scene/type_names.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace rv {
namespace {
std::unordered_map<std::type_index, std::string>& names() {
    static std::unordered_map<std::type_index, std::string> n;
    return n;
}
}  // namespace

void registerTypeName(const std::type_info& type, std::string name) {
    // A second registration of the same type replaces the name.
    names()[std::type_index(type)] = std::move(name);
}

const std::string* registeredTypeName(const std::type_info& type) {
    auto it = names().find(std::type_index(type));
    return it == names().end() ? nullptr : &it->second;
}

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw type name is returned.
    return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

}  // namespace rv
