/*
 * Turns JSON into the text of a content file. write goes down the document and renders each value
 * whole with oneLine first; it keeps that line if it is short enough or of a kind that is not
 * split, and otherwise opens the brackets and calls itself for each entry. Floating point numbers
 * pass through contentNumber, strings and keys through text, so they look the same wherever they
 * occur.
 */
#include "platform/assets/content_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rv {

namespace {

using OJson = nlohmann::ordered_json;

// Lines longer than this are broken up (unless they hold a vector).
constexpr size_t kWidth = 100;

bool plain(const OJson& v) {
    return !v.is_array() && !v.is_object();
}

// Two to four numbers stay on one line whatever its width; a list of five is an ordinary list and
// is split once it passes kWidth.
bool isVector(const OJson& v) {
    if (!v.is_array() || v.size() < 2 || v.size() > 4) return false;
    return std::all_of(v.begin(), v.end(), [](const OJson& x) { return x.is_number(); });
}

bool plainList(const OJson& v) {
    return v.is_array() && std::all_of(v.begin(), v.end(), plain);
}

// A list of plain values, or an object of plain values and such lists.
bool flat(const OJson& v) {
    if (v.is_array()) return plainList(v);
    if (v.is_object()) {
        for (const auto& [_, x] : v.items())
            if (!plain(x) && !plainList(x)) return false;
    }
    return true;
}

// Characters, not bytes, so a line of accented text breaks where the tools break it.
size_t columns(const std::string& s) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character and is not counted: "é" has two
    // bytes and counts as one.
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string text(const std::string& s) {
    // Accented text is written as it is, not escaped. Bytes that are not valid UTF-8 become the
    // replacement character, where dump() would throw by default.
    return OJson(s).dump(-1, ' ', false, OJson::error_handler_t::replace);
}

std::string oneLine(const OJson& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, x] : v.items()) {
            out += (first ? "" : ", ") + text(k) + ": " + oneLine(x);
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + oneLine(v[i]);
        return out + "]";
    }
    if (v.is_string()) return text(v.get_ref<const std::string&>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // Must come before the integer test, which holds for unsigned values too: one beyond the range
    // of long long would come out wrong there.
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number_float()) return contentNumber(v.get<double>());
    return "null";
}

void write(const OJson& v, int depth, const std::string& lead, const char* tail, std::string& out) {
    const std::string pad(static_cast<size_t>(depth) * 2, ' ');
    const std::string line = oneLine(v);
    // The width takes in indent, key, value and trailing comma. An object that is not flat is
    // split even if it would fit.
    if (plain(v) || v.empty() || isVector(v) ||
        (flat(v) &&
         pad.size() + columns(lead) + columns(line) + std::string(tail).size() <= kWidth)) {
        out += pad + lead + line + tail + "\n";
        return;
    }
    const bool object = v.is_object();
    out += pad + lead + (object ? "{" : "[") + "\n";
    size_t i = 0;
    for (const auto& [k, x] : v.items()) {
        // i is raised before the comparison, so the last of three entries sees 3 < 3 and gets no
        // comma.
        const char* comma = ++i < v.size() ? "," : "";
        write(x, depth + 1, object ? text(k) + ": " : std::string(), comma, out);
    }
    out += pad + (object ? "}" : "]") + tail + "\n";
}

}  // namespace

std::string contentNumber(double value) {
    if (!std::isfinite(value)) return "0";
    int decimals = 4;
    // Smaller numbers get more decimals: 0.00123456 has a log10 of about -2.9, floor -3, so 3 + 3
    // = 6 decimals and "0.001235". Zero is kept out because it has no logarithm.
    if (value != 0 && std::fabs(value) < 0.1)
        decimals = std::min(
            12, std::max(4, 3 - static_cast<int>(std::floor(std::log10(std::fabs(value))))));
    char buffer[64];
    // Content numbers stay within +-1e6 (the fields' limit); anything larger still fits the
    // buffer's "%.4f" up to about 1e55, and is clamped before that.
    const double clamped = std::clamp(value, -1e50, 1e50);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, clamped);
    std::string s = buffer;
    // "3.0000" loses its zeros and then its point. Negative zero, "-0.0000", is cut to "-0", which
    // the return turns into "0".
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string writeContent(const nlohmann::ordered_json& document) {
    std::string out;
    write(document, 0, "", "", out);
    return out;
}

}  // namespace rv
