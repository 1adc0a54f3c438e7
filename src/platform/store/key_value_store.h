#pragma once
// Integers by key that outlive the process: the game's saved progress.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace rv {

/// A small persistent map from string keys to 32-bit integers, kept as a JSON object in one file
/// (e.g. {"LevelCount": 3}). Every change is written through at once and atomically, so a crash
/// leaves either the old file or the new one. Problems with the file are logged as warnings and
/// never thrown: the game keeps running on the values in memory.
class KeyValueStore {
  public:
    /// A store that lives in memory only; nothing is read or written.
    KeyValueStore();
    /// A store backed by `file`, loaded now if it exists. A corrupted file is renamed aside to
    /// "<name>.corrupt-<n>" with one warning and the store starts empty.
    explicit KeyValueStore(std::filesystem::path file);

    /// The value at `key`, or `defaultValue` if there is none.
    int getInt(std::string_view key, int defaultValue = 0) const;
    /// Sets `key` and writes the file at once; a failed write is a warning, the value stays set.
    void setInt(std::string_view key, int value);
    /// True if `key` holds a value.
    bool hasKey(std::string_view key) const;
    /// Removes `key` (writing the file if it was there).
    void deleteKey(std::string_view key);

    /// The backing file; empty for a memory-only store.
    const std::filesystem::path& file() const { return file_; }

    /// $XDG_DATA_HOME/rivulet, falling back to $HOME/.local/share/rivulet.
    static std::filesystem::path defaultDataDirectory();

  private:
    void load();
    void save() const;

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    // Off when a bad file could not be moved aside, so that it is never overwritten.
    bool writable_ = true;
};

}  // namespace rv
