/*
 * Keeps one process-wide log that the static Log methods share. write() stamps a line with the
 * current frame, echoes it to standard error if that is on, and stores it; info() and warning() go
 * through it. The queries search the stored lines, so they miss dropped or cleared ones.
 */
#include "platform/base/log.h"

#include <cstdio>

namespace rv {
namespace {
struct LogState {
    long frame = 0;
    bool echo = true;
    std::vector<LogLine> lines;
};
// Built on first use, so logging works even during static initialisation.
LogState& state() {
    static LogState s;
    return s;
}
// A long run must not grow: the oldest half goes when the log is full.
constexpr size_t kKeptLines = 2048;
}  // namespace

const char* logLevelName(LogLevel level) {
    return level == LogLevel::Info ? "info" : "warning";
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.echo) {
        std::fprintf(stderr, "%ld\t%s\t%.*s\n", s.frame, logLevelName(level),
                     static_cast<int>(text.size()), text.data());
    }
    // At 2048 lines the oldest 1024 go, leaving 1025 after the push.
    if (s.lines.size() >= kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
    s.lines.push_back({s.frame, level, std::string(text)});
}

void Log::setFrame(long frame) {
    state().frame = frame;
}
void Log::setEcho(bool echo) {
    state().echo = echo;
}
// This refers to the live list: a later write or clear can invalidate iterators into it.
const std::vector<LogLine>& Log::lines() {
    return state().lines;
}
void Log::clear() {
    state().lines.clear();
}

bool Log::contains(std::string_view needle) {
    for (const LogLine& l : state().lines)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

bool Log::has(LogLevel level, std::string_view text) {
    for (const LogLine& l : state().lines)
        if (l.level == level && l.text == text) return true;
    return false;
}

}  // namespace rv
