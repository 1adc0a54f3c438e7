#pragma once
// The most a content file may ask for. Each limit is far above what the shipped content uses
// and far below what would exhaust the memory or the stack; a file beyond one is a content
// problem (named by file, object, component and field), never a crash or a silent change.
// docs/scene-format.md lists them with the per-field ranges.
#include <cstddef>
#include <cstdint>

namespace rv {

/// Bytes in one content file (the largest shipped file is under 100 kB).
constexpr std::uintmax_t kMaxContentFileBytes = 4u << 20;
/// Characters in one text field.
constexpr size_t kMaxTextLength = 1024;
/// Entries in one list field.
constexpr size_t kMaxListLength = 4096;
/// The magnitude of any decimal number read into a field (positions, speeds, sizes, ...).
constexpr double kMaxDecimal = 1e6;
/// Children of one object.
constexpr size_t kMaxChildren = 1024;
/// Objects built from one scene or template file, template copies included.
constexpr int kMaxObjectsBuilt = 20000;
/// Particles of one fluid blueprint (the shipped ones have at most 1600).
constexpr double kMaxParticlesPerBlueprint = 20000;
/// World units per second of an emitter's pour (the shipped ones pour at most 4).
constexpr double kMaxEmitterSpeed = 100;
/// How far a spline's points and tangents reach from its object, in world units (the shipped
/// splines reach 10). Colliders and meshes follow the spline's length.
constexpr double kMaxSplineExtent = 1000;

}  // namespace rv
