#pragma once

namespace rv {
class TypeRegistry;
}

/// Registers the level flow's components, and the analytics types that it builds on.
void RegisterLevelFlowTypes(rv::TypeRegistry& registry);
