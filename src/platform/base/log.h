#pragma once
// The engine's log: information and warning lines, to standard error and to any listener.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

enum class LogLevel { Info, Warning };

struct LogLine {
    long frame = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

const char* logLevelName(LogLevel level);

/// The process-wide log. Lines go to standard error as `FRAME<TAB>LEVEL<TAB>TEXT` and are kept in
/// memory (the most recent ones, between 1024 and 2048 of them) so that tests can read what was
/// said.
class Log {
  public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// The frame number printed with every line; the world sets it each frame.
    static void setFrame(long frame);
    /// Echo to standard error (on by default).
    static void setEcho(bool echo);
    /// The kept lines, oldest first.
    static const std::vector<LogLine>& lines();
    static void clear();
    /// True if a kept line contains `needle`.
    static bool contains(std::string_view needle);
    /// True if a kept line of the level equals `text` exactly.
    static bool has(LogLevel level, std::string_view text);
};

}  // namespace rv
