#pragma once
// The program's entry: reads the command line and runs the chosen front end.

namespace rv {

/// Runs `rivulet` with its command line; returns the process exit code.
int runProgram(int argc, char** argv);

}  // namespace rv
