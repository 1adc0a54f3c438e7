#pragma once
// Everything the game adds to the engine's type registry, so scene files can name its components.

namespace rv {
class TypeRegistry;
}

namespace Game {

/// Registers every component, settings asset and record type of the game, after the platform's
/// own (rv::registerPlatformTypes).
void RegisterTypes(rv::TypeRegistry& registry);

}  // namespace Game
