#pragma once

namespace rv {
class TypeRegistry;
}

/// Registers the goal's texts and popups (goal messages, ring words, ring fills, text effects and
/// scale-ins) for scene files.
void RegisterGoalTextTypes(rv::TypeRegistry& registry);
