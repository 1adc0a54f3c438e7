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
/// never thrown: the game keeps running on the values in memory. On the desktop every read and
/// write holds an advisory lock on the file's folder, so copies of the game running at once
/// take turns and merge (see merge()); in the browser a save merges the same way with what the
/// page's storage holds at that moment.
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

    /// A short message for the player, once, when progress is not being kept (a save that
    /// cannot be written or read); "" otherwise. Taking it clears it; the log has the details.
    std::string takeNotice();

    using Values = std::map<std::string, int, std::less<>>;
    /// What to write when the stored values are no longer the ones last read or written here
    /// (another copy of the game saved meanwhile): key by key the larger of this copy's value
    /// and the stored one, since saved numbers count progress up. A key this copy removed stays
    /// removed unless the other copy changed it.
    static Values merge(const Values& mine, const Values& seen, const Values& stored);

    /// $XDG_DATA_HOME/rivulet, falling back to $HOME/.local/share/rivulet.
    static std::filesystem::path defaultDataDirectory();

  private:
    void load();
    void save();
    void notify(const std::string& text);

    std::filesystem::path file_;
    Values values_;
    // The stored values as last read or written by this copy.
    Values seen_;
    // Off when a file that cannot be read or moved aside is there, so it is never overwritten.
    bool writable_ = true;
    std::string notice_;
    bool noticed_ = false;
};

}  // namespace rv
