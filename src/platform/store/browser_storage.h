#pragma once
// The page's own storage (the browser's localStorage): text by key that outlives a reload, and
// the browser's console. Browser builds only; a page has no file system that outlives it, so the
// store and the analytics outbox keep their "files" here under the files' paths.
#ifdef __EMSCRIPTEN__
#include <optional>
#include <string>

namespace rv {

/// The text stored at `key`, or nothing when there is none (or the browser keeps no storage for
/// this page, such as in some private modes).
std::optional<std::string> browserStorageRead(const std::string& key);
/// True if `key` holds text.
bool browserStorageHas(const std::string& key);
/// Stores `text` at `key` in one step; false when the browser refuses (storage full or off).
bool browserStorageWrite(const std::string& key, const std::string& text);
/// Adds `line` and a newline to the text at `key`, keeping only its last `maxLines` lines;
/// false when the browser refuses.
bool browserStorageAppendLine(const std::string& key, const std::string& line, int maxLines);
void browserStorageRemove(const std::string& key);
/// One line on the browser's console.
void browserConsoleLog(const std::string& text);

}  // namespace rv
#endif
