#pragma once
// GLSL ES 3.00 programs: compiling, linking and uniform look-ups.
#include <string>

namespace rv {

/// Compiles and links a vertex and a fragment shader; 0 with `error` (the driver's log) on
/// failure. Attribute locations are set in the sources with layout qualifiers.
unsigned buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace rv
