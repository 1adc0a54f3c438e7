#include "platform/store/key_value_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/json_limits.h"
#include "platform/base/log.h"
#include "platform/store/atomic_write.h"
#include "platform/store/browser_storage.h"

namespace rv {
namespace fs = std::filesystem;
namespace {

using Values = KeyValueStore::Values;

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

#ifdef __EMSCRIPTEN__
// Copies of unreadable entries kept at most; the last is replaced when all are taken.
constexpr int kMaxBrowserAsideEntries = 3;
#else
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

constexpr const char* kNoticeText =
    "Progress cannot be saved on this device:\nit is kept only until the game closes.";

}  // namespace

KeyValueStore::KeyValueStore() = default;

Values KeyValueStore::merge(const Values& mine, const Values& seen, const Values& stored) {
    Values out = mine;
    for (const auto& [key, value] : stored) {
        auto m = out.find(key);
        const auto s = seen.find(key);
        const bool changedThere = s == seen.end() || s->second != value;
        if (m == out.end()) {
            // Absent here: new from the other copy, or removed here and not changed there.
            if (changedThere) out.emplace(key, value);
        } else if (changedThere && value > m->second) {
            m->second = value;
        }
    }
    return out;
}

std::string KeyValueStore::takeNotice() {
    return std::exchange(notice_, std::string());
}

void KeyValueStore::notify(const std::string& text) {
    Log::warning(text);
    if (!noticed_) {
        noticed_ = true;
        notice_ = kNoticeText;
    }
}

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
        seen_ = values_;
        return;
    }
    // As with a file, the bad entry is kept under another name; when the storage has no room
    // for the copy, the console keeps it instead, and saving goes on either way.
    std::string text = "Stored progress " + quoted(file_) + " " + problem;
    std::string aside;
    for (int n = 1; n <= kMaxBrowserAsideEntries && aside.empty(); ++n)
        if (std::string candidate = key + ".corrupt-" + std::to_string(n);
            !browserStorageHas(candidate))
            aside = candidate;
    if (aside.empty()) aside = key + ".corrupt-" + std::to_string(kMaxBrowserAsideEntries);
    if (browserStorageWrite(aside, *bytes)) {
        text += "; moved it to " + quoted(fs::path(aside)) + " and started empty";
    } else {
        browserConsoleLog("The unreadable stored progress, kept here: " + *bytes);
        text +=
            "; there is no room to keep a copy, so it is written on the console and "
            "replaced";
    }
    browserStorageRemove(key);
    Log::warning(text);
}

void KeyValueStore::save() {
    if (file_.empty() || !writable_) return;
    const std::string key = file_.string();
    // Another tab may have saved since this one read: merge with what is there now.
    if (const std::optional<std::string> bytes = browserStorageRead(key)) {
        Values stored;
        std::string problem;
        if (parseValues(*bytes, stored, problem) && stored != seen_)
            values_ = merge(values_, seen_, stored);
    }
    if (!browserStorageWrite(key, serialize(values_))) {
        notify("Could not write stored progress " + quoted(file_) +
               ": the browser refused (its storage is full or turned off); the values are kept "
               "in memory");
        return;
    }
    seen_ = values_;
}

#else

namespace {

// Holds an advisory lock on a folder while it lives: copies of the game that keep their
// progress there read and write one at a time. Without a folder (or where locks are not
// supported) there is nothing to hold, and the write goes on unguarded.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& folder) {
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// Temporary files of writes that never finished ("<name>.tmp-XXXXXX" beside the file). Only
// called with the folder locked, so no other copy is in the middle of one.
void removeLeftoverTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (auto it =
             fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec)) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

enum class ReadResult { Missing, Read, NotAFile, Unreadable, Bad };

// Reads the file whole; `problem` says why when it cannot be read or holds no valid values.
ReadResult readValues(const fs::path& file, Values& values, std::string& problem) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (ec) {
        problem = "cannot be read (" + ec.message() + ")";
        return ReadResult::Unreadable;
    }
    if (!fs::is_regular_file(status)) {
        problem = "is not a regular file";
        return ReadResult::NotAFile;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be opened (" + std::generic_category().message(errno) + ")";
        return ReadResult::Unreadable;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = "cannot be read";
        return ReadResult::Unreadable;
    }
    return parseValues(bytes, values, problem) ? ReadResult::Read : ReadResult::Bad;
}

}  // namespace

void KeyValueStore::load() {
    const fs::path target = followLinks(file_);
    std::error_code ec;
    const bool folderExists =
        fs::is_directory(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
    std::optional<FolderLock> lock;
    if (folderExists) {
        lock.emplace(target.parent_path());
        removeLeftoverTemporaries(target);
    }
    std::string problem;
    Values loaded;
    switch (readValues(target, loaded, problem)) {
        case ReadResult::Missing:
            return;  // first launch
        case ReadResult::Read:
            values_ = std::move(loaded);
            seen_ = values_;
            return;
        case ReadResult::NotAFile:
            // Not ours to move: something else lives at this path. Writes will fail and warn.
            Log::warning("Store file " + quoted(file_) + " " + problem + "; starting empty");
            return;
        case ReadResult::Unreadable:
            // A save that is there but cannot be read may well be good: it is never replaced.
            writable_ = false;
            notify("Store file " + quoted(file_) + " " + problem +
                   "; it is left untouched and the values live in memory only");
            return;
        case ReadResult::Bad:
            break;
    }

    // Set the bad file aside whole rather than overwrite it at the next write: someone may want
    // to look at it, and the defaults are a safe place to start from.
    std::string text = "Store file " + quoted(file_) + " " + problem;
    std::optional<fs::path> aside = freeAsideName(target);
    if (aside) fs::rename(target, *aside, ec);
    if (aside && !ec) {
        text += "; moved it to " + quoted(*aside) + " and started empty";
        Log::warning(text);
    } else {
        text += "; could not move it aside (" +
                (aside ? ec.message() : std::string("no free name")) +
                "), so it is left untouched and the values live in memory only";
        writable_ = false;
        notify(text);
    }
}

void KeyValueStore::save() {
    if (file_.empty() || !writable_) return;
    const fs::path target = followLinks(file_);
    std::string error;
    if (!target.parent_path().empty()) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
    }
    {
        FolderLock lock(target.parent_path());
        // Another copy of the game may have saved since this one read: merge with it.
        Values stored;
        std::string problem;
        if (readValues(target, stored, problem) == ReadResult::Read && stored != seen_)
            values_ = merge(values_, seen_, stored);
        if (writeFileAtomically(target, serialize(values_), error)) {
            seen_ = values_;
            return;
        }
    }
    notify("Could not write store file " + quoted(file_) + ": " + error +
           "; the values are kept in memory");
}

#endif

}  // namespace rv
