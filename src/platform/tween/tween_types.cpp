/*
 * Maps each easing curve's name, as easeName gives it, to its number and registers the map for
 * Ease.
 */
#include "platform/tween/tween_types.h"

#include <string>

#include "platform/scene/reflection.h"
#include "platform/tween/ease.h"

namespace rv {

void registerTweenTypes(TypeRegistry& registry) {
    std::map<std::string, int> names;
    for (int i = 0; i < kEaseCount; ++i)
        names[std::string(easeName(static_cast<Ease>(i)))] = i;
    registry.enumerationNames<Ease>(std::move(names));
}

}  // namespace rv
