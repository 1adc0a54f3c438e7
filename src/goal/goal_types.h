#pragma once

namespace rv {
class TypeRegistry;
}

/// Registers the water's game components (and, as they come, the goal's).
void RegisterGoalTypes(rv::TypeRegistry& registry);
