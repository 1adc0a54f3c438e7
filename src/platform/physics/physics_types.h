#pragma once

namespace rv {
class TypeRegistry;
/// Registers the collider and rigid body components so scene files can use them.
void registerPhysicsTypes(TypeRegistry& registry);
}  // namespace rv
