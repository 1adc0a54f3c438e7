#pragma once
// Runs a program of the build the way a shell would, for tests of what it prints and returns.
#include <string>

namespace rv::test {

struct ProgramRun {
    int exitCode = -1;   // -1 when it did not exit by itself (a signal) or could not start
    std::string output;  // standard output and standard error together
};

/// Runs `command` (a shell command line) with its standard error joined to its output.
ProgramRun runCommand(const std::string& command);
/// Runs the game (`rivulet`) with `args`, after `prefix` (such as "env -u DISPLAY").
ProgramRun runGame(const std::string& args, const std::string& prefix = "");

}  // namespace rv::test
