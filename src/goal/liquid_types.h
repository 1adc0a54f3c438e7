#pragma once

namespace rv {
class TypeRegistry;
}

/// Registers the liquid container's components (fill, colour, slosh and the three together).
void RegisterLiquidTypes(rv::TypeRegistry& registry);
