#pragma once

namespace rv {
class TypeRegistry;
}

/// Registers the level props.
void RegisterPropsTypes(rv::TypeRegistry& registry);
