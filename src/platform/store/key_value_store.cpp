#include "platform/store/key_value_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/base/json_limits.h"
#include "platform/base/log.h"
#include "platform/store/atomic_write.h"
#include "platform/store/browser_storage.h"

namespace rv {
namespace fs = std::filesystem;
namespace {

using Values = std::map<std::string, int, std::less<>>;

std::string quoted(const fs::path& path) {
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + temporary.
    std::string s = "\"";
    s += path.string();
    s += '"';
    return s;
}

std::optional<int> asInt32(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

// Parses the whole file or nothing: on failure `problem` says what is wrong and no value is kept,
// since a file that is partly wrong cannot be trusted for the rest either.
bool parseValues(const std::string& bytes, Values& values, std::string& problem) {
    std::string why;
    std::optional<nlohmann::json> parsed = parseJsonSafely(bytes, why);
    if (!parsed) {
        problem = "is not valid JSON: " + why;
        return false;
    }
    const nlohmann::json& document = *parsed;
    if (!document.is_object()) {
        problem = std::string("holds a JSON ") + document.type_name() +
                  " where an object of integers was expected";
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        std::optional<int> number = asInt32(value);
        if (!number) {
            problem = "has a value for \"" + key +
                      "\" that is not a 32-bit integer: " + jsonPreview(value);
            return false;
        }
        values.emplace(key, *number);
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// Picks the first free "<name>.corrupt-<n>" so an earlier aside file is never clobbered.
std::optional<fs::path> freeAsideName(const fs::path& file) {
    constexpr int kMaxAsideFiles = 10000;
    for (int n = 1; n <= kMaxAsideFiles; ++n) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
    return std::nullopt;
}
#endif

std::string serialize(const Values& values) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values)
        document[key] = value;
    // Keys come from code, but a key that is not UTF-8 must not turn a save into an exception.
    std::string bytes = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    bytes += '\n';
    return bytes;
}

#ifndef __EMSCRIPTEN__
fs::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}
#endif

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(fs::path file) : file_(std::move(file)) {
    load();
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    save();
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    save();
}

fs::path KeyValueStore::defaultDataDirectory() {
#ifdef __EMSCRIPTEN__
    // In the browser this names entries of the page's storage, not a folder.
    return "rivulet";
#else
    // Relative values are to be ignored, as for every XDG base directory variable.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "rivulet";
    return homeDirectory() / ".local" / "share" / "rivulet";
#endif
}

#ifdef __EMSCRIPTEN__

// A page has no file system that outlives it: the file's path names an entry of the browser's
// storage instead, read and replaced whole just as the file would be.
void KeyValueStore::load() {
    const std::string key = file_.string();
    const std::optional<std::string> bytes = browserStorageRead(key);
    if (!bytes) return;  // first visit, or no storage for this page
    std::string problem;
    Values loaded;
    if (parseValues(*bytes, loaded, problem)) {
        values_ = std::move(loaded);
        return;
    }
    // As with a file: the bad entry is kept whole under another name, never overwritten.
    std::string text = "Stored progress " + quoted(file_) + " " + problem;
    constexpr int kMaxAsideEntries = 100;
    std::string aside;
    for (int n = 1; n <= kMaxAsideEntries && aside.empty(); ++n)
        if (std::string candidate = key + ".corrupt-" + std::to_string(n);
            !browserStorageHas(candidate))
            aside = candidate;
    if (!aside.empty() && browserStorageWrite(aside, *bytes)) {
        browserStorageRemove(key);
        text += "; moved it to " + quoted(fs::path(aside)) + " and started empty";
    } else {
        text +=
            "; could not move it aside, so it is left untouched and the values live in memory "
            "only";
        writable_ = false;
    }
    Log::warning(text);
}

void KeyValueStore::save() const {
    if (file_.empty() || !writable_) return;
    if (!browserStorageWrite(file_.string(), serialize(values_)))
        Log::warning("Could not write stored progress " + quoted(file_) +
                     ": the browser refused (its storage is full or turned off); the values "
                     "are kept in memory");
}

#else

void KeyValueStore::load() {
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return;  // first launch
    if (ec) {
        Log::warning("Store file " + quoted(file_) + " cannot be read (" + ec.message() +
                     "); starting empty");
        return;
    }
    if (!fs::is_regular_file(status)) {
        // Not ours to move: something else lives at this path. Writes will fail and warn.
        Log::warning("Store file " + quoted(file_) + " is not a regular file; starting empty");
        return;
    }

    std::string problem;
    Values loaded;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
    } else {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            problem = "cannot be read";
        else if (parseValues(bytes, loaded, problem)) {
            values_ = std::move(loaded);
            return;
        }
    }
    in.close();

    // Set the bad file aside whole rather than overwrite it at the next write: someone may want
    // to look at it, and the defaults are a safe place to start from.
    std::string text = "Store file " + quoted(file_) + " " + problem;
    std::optional<fs::path> aside = freeAsideName(file_);
    if (aside) fs::rename(file_, *aside, ec);
    if (aside && !ec) {
        text += "; moved it to " + quoted(*aside) + " and started empty";
    } else {
        text += "; could not move it aside (" +
                (aside ? ec.message() : std::string("no free name")) +
                "), so it is left untouched and the values live in memory only";
        writable_ = false;
    }
    Log::warning(text);
}

void KeyValueStore::save() const {
    if (file_.empty() || !writable_) return;
    const std::string bytes = serialize(values_);
    std::string error;
    if (!writeFileAtomically(file_, bytes, error))
        Log::warning("Could not write store file " + quoted(file_) + ": " + error +
                     "; the values are kept in memory");
}

#endif

}  // namespace rv
