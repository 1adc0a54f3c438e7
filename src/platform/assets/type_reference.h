#pragma once
// The reference of what level files may hold, made from the type registry itself: every
// component, asset and record type with its fields, their types, defaults and allowed values, as
// Markdown for people (docs/components.md) and as a JSON Schema for editors
// (docs/scene-schema.json). `rivulet --describe-types` prints them.
#include <string>

#include "platform/scene/reflection.h"

namespace rv {

/// The Markdown reference of every registered type.
std::string typeReferenceMarkdown(const TypeRegistry& registry);
/// A JSON Schema (draft 2020-12) for scene, template and settings files.
Json sceneFileSchema(const TypeRegistry& registry);

}  // namespace rv
