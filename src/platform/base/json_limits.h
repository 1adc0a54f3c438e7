#pragma once
// Reading JSON that may come from anyone: content files, the save, a command line. Nothing in
// such text may crash the game, so parsing never throws, nesting is bounded before anything
// walks the value, and warnings show a short preview instead of the whole value.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rv {

/// How deep lists and objects may nest in any JSON the game reads. The shipped content nests
/// at most 17 deep; code that walks a value by recursion stays far from the stack's end.
constexpr int kMaxJsonNesting = 64;

/// Parses `text`, or says why not (bad syntax and where it is, a number beyond what a double
/// holds and the key it belongs to, nesting deeper than `maxNesting`). Never throws.
std::optional<nlohmann::json> parseJsonSafely(std::string_view text, std::string& problem,
                                              int maxNesting = kMaxJsonNesting);

/// A one-line rendering of `value` for a warning, at most `maxChars` long (longer ones end in
/// "..."). Walks only a few levels and a few entries, so any value is cheap to show.
std::string jsonPreview(const nlohmann::json& value, size_t maxChars = 40);

}  // namespace rv
