#pragma once
// Every component, asset and record type of the platform, registered in one call so that scene
// files can name them. The game registers its own types after these (game/game_types.h).

namespace rv {

class TypeRegistry;

/// Registers the platform's types; calling it again registers them afresh.
void registerPlatformTypes(TypeRegistry& registry);

}  // namespace rv
