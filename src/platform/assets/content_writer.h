#pragma once
// The layout content files are written in, by the game's editor as by the level tools
// (tools/content_json.py writes the same text, byte for byte): numbers rounded to 4 decimals (to
// 4 significant digits below 0.1), vectors on one line, short flat objects on one line, the rest
// one entry a line, two spaces a level. Files in any other layout still load: this is only how
// they are written.
#include <nlohmann/json.hpp>
#include <string>

namespace rv {

/// A number as a content file holds it: "0.6" for 0.5999999999999996, "3" for 3.0, never an
/// exponent. Non-finite numbers have no text in JSON: they are written as 0.
std::string contentNumber(double value);

/// The text of a content file holding `document` (key order kept), ending with a newline.
std::string writeContent(const nlohmann::ordered_json& document);

}  // namespace rv
