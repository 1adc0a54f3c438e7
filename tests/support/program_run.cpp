/*
 * Runs shell command lines through a pipe, draining the output before taking the exit status.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace rv::test {

ProgramRun runCommand(const std::string& command) {
    ProgramRun r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    // Closing before end of file could end a still-writing child with SIGPIPE.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

ProgramRun runGame(const std::string& args, const std::string& prefix) {
    // The quotes keep a path with spaces whole; the shell still splits `args`.
    return runCommand((prefix.empty() ? "" : prefix + " ") + "'" + RIVULET_BINARY + "' " + args);
}

}  // namespace rv::test
