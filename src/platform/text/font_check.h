#pragma once
// A damaged font must never reach the rasteriser, which trusts every offset in the file: the
// check walks the tables and glyph outlines the game bakes, within the file's bytes.
#include <cstddef>
#include <string>

namespace rv {

/// True if `data` is a TrueType font whose tables, character map and the outlines of the
/// characters in `[first, first + count)` ranges all lie within its bytes and agree with each
/// other; otherwise false with `problem` saying what is wrong.
bool checkTrueTypeFont(const unsigned char* data, size_t size, std::string& problem);

}  // namespace rv
