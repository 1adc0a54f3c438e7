#pragma once

namespace rv {
class TypeRegistry;
/// Registers the easing curves by name, so scene and settings files can name them ("OutBack").
void registerTweenTypes(TypeRegistry& registry);
}  // namespace rv
