/*
 * Guards the reading and showing of JSON text. parseJsonSafely() first runs scanText() over the
 * raw characters, which finds excess nesting and numbers too large for a double, and hands the
 * text to the parser when neither turns up. Parser exceptions become a problem message.
 * jsonPreview() works on a parsed value instead, building a shortened text through appendPreview()
 * and cutting it to length.
 */
#include "platform/base/json_limits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace rv {
namespace {

// What a scan of the raw text finds before the parser sees it: the deepest nesting, and the
// first number no double can hold (with the key it is the value of, and its line).
struct TextScan {
    int depth = 0;
    bool tooDeep = false;
    // An empty hugeNumber means that none was found.
    std::string hugeNumber, hugeNumberKey;
    int hugeNumberLine = 0;
};

// A single pass without recursion, so deep input costs no stack here. It does not validate:
// mismatched brackets and malformed numbers are left to the parser.
TextScan scanText(std::string_view text, int maxNesting) {
    TextScan scan;
    int depth = 0, line = 1;
    std::string lastString, lastKey;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            // A string: skip to its end, keeping (the start of) it in case it is a key.
            lastString.clear();
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps over the backslash so that an escaped quote does not end the string.
                // Brackets and digits inside strings are skipped too, and so never counted.
                if (text[i] == '\\') ++i;
                if (i < text.size() && lastString.size() < 64) lastString += text[i];
            }
            size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r'))
                ++j;
            // A string followed by a colon is a key. It stays current through a list, so in {"a":
            // [1, 1e999]} the number is reported under "a".
            if (j < text.size() && text[j] == ':') lastKey = lastString;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, the third bracket of "[[[" makes depth 3 and ends the scan.
            if (++depth > maxNesting) {
                scan.tooDeep = true;
                scan.depth = depth;
                return scan;
            }
            scan.depth = std::max(scan.depth, depth);
        } else if (c == ']' || c == '}') {
            --depth;
        } else if ((c == '-' || (c >= '0' && c <= '9')) && scan.hugeNumber.empty()) {
            size_t end = i;
            while (end < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' ||
                    text[end] == '+' || text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
                ++end;
            const std::string token(text.substr(i, end - i));
            // strtod returns infinity on overflow, as for "1e999". The token is a copy because
            // strtod needs terminated text.
            if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
                scan.hugeNumber = token.size() > 24 ? token.substr(0, 21) + "..." : token;
                scan.hugeNumberKey = lastKey;
                scan.hugeNumberLine = line;
            }
            // The loop's own increment then lands on the first character after the number.
            i = end - 1;
        }
    }
    return scan;
}

// Appends recursively until the text passes the budget. The check comes before each value, so the
// last one may overshoot; jsonPreview() trims the excess.
void appendPreview(const nlohmann::json& v, std::string& out, size_t budget, int depth) {
    if (out.size() > budget) return;
    if (v.is_object() || v.is_array()) {
        const bool object = v.is_object();
        if (v.empty()) {
            out += object ? "{}" : "[]";
            return;
        }
        out += object ? '{' : '[';
        // Containers at depths 0 to 2 are opened; a non-empty one below that shows as [...] or
        // {...}, which bounds the recursion.
        if (depth >= 3) {
            out += "...";
        } else {
            bool first = true;
            for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
                if (!first) out += ',';
                first = false;
                if (object) {
                    out += nlohmann::json(it.key()).dump(-1, ' ', false,
                                                         nlohmann::json::error_handler_t::replace);
                    out += ':';
                }
                appendPreview(*it, out, budget, depth + 1);
            }
        }
        out += object ? '}' : ']';
        return;
    }
    // A single value: dumping it walks nothing.
    out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<nlohmann::json> parseJsonSafely(std::string_view text, std::string& problem,
                                              int maxNesting) {
    // Scanning first lets the message name the nesting limit, or the key and line of the number.
    const TextScan scan = scanText(text, maxNesting);
    if (scan.tooDeep) {
        problem = "lists and objects nest deeper than " + std::to_string(maxNesting) +
                  " levels (the most the game reads)";
        return std::nullopt;
    }
    if (!scan.hugeNumber.empty()) {
        problem =
            (scan.hugeNumberKey.empty() ? std::string() : "field \"" + scan.hugeNumberKey + "\" ") +
            "(line " + std::to_string(scan.hugeNumberLine) + "): the number " + scan.hugeNumber +
            " is too large to be read";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        problem = std::string("not valid JSON (") + e.what() + ")";
        return std::nullopt;
    }
}

std::string jsonPreview(const nlohmann::json& value, size_t maxChars) {
    std::string s;
    appendPreview(value, s, maxChars, 0);
    // At the default 40, a longer text keeps 37 characters plus the three dots.
    if (s.size() > maxChars) s = s.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return s;
}

}  // namespace rv
