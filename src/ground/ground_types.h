#pragma once

namespace rv {
class TypeRegistry;
}

namespace Ground {
/// Registers the ground's components and the game settings asset.
void RegisterGroundTypes(rv::TypeRegistry& registry);
}  // namespace Ground
