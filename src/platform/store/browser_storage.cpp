#include "platform/store/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Every access is guarded: reading localStorage throws where the page may keep no data.

// clang-format off
EM_JS(int, rv_storage_length, (const char* key), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? -1 : lengthBytesUTF8(v);
    } catch (e) {
        return -1;
    }
});

// Copies every byte, NUL characters included (stringToUTF8 writes them as they are).
EM_JS(void, rv_storage_copy, (const char* key, char* out, int size), {
    let v = null;
    try {
        v = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    stringToUTF8(v === null ? "" : v, out, size);
});

// Texts go by pointer and length, so a NUL inside one does not cut it short.
EM_JS(int, rv_storage_write, (const char* key, const char* text, int length), {
    try {
        const value = new TextDecoder().decode(HEAPU8.slice(text, text + length));
        window.localStorage.setItem(UTF8ToString(key), value);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, rv_storage_append_line, (const char* key, const char* line, int maxLines), {
    try {
        const k = UTF8ToString(key);
        const old = window.localStorage.getItem(k);
        let lines = old ? old.split("\n").filter((l) => l.length > 0) : [];
        lines.push(UTF8ToString(line));
        if (lines.length > maxLines) lines = lines.slice(lines.length - maxLines);
        window.localStorage.setItem(k, lines.join("\n") + "\n");
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, rv_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(void, rv_console_log, (const char* text), {
    console.log(UTF8ToString(text));
});
// clang-format on

namespace rv {

std::optional<std::string> browserStorageRead(const std::string& key) {
    const int length = rv_storage_length(key.c_str());
    if (length < 0) return std::nullopt;
    std::string text(static_cast<size_t>(length) + 1, '\0');  // room for the terminator
    rv_storage_copy(key.c_str(), text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool browserStorageHas(const std::string& key) {
    return rv_storage_length(key.c_str()) >= 0;
}

bool browserStorageWrite(const std::string& key, const std::string& text) {
    return rv_storage_write(key.c_str(), text.data(), static_cast<int>(text.size())) != 0;
}

bool browserStorageAppendLine(const std::string& key, const std::string& line, int maxLines) {
    return rv_storage_append_line(key.c_str(), line.c_str(), maxLines) != 0;
}

void browserStorageRemove(const std::string& key) {
    rv_storage_remove(key.c_str());
}

void browserConsoleLog(const std::string& text) {
    rv_console_log(text.c_str());
}

}  // namespace rv
#endif
