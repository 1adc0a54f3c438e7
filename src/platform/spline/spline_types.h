#pragma once
// Makes the spline kinds known to scene files and to object copies.

namespace rv {

class TypeRegistry;

/// Registers "SplineControlPoint" (record), "Spline" and "SplinePositioner" (components) with
/// their authored fields.
void registerSplineTypes(TypeRegistry& registry);

}  // namespace rv
