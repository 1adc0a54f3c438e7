#pragma once
// Numbers as text for files that people read and programs read back.
#include <string>

namespace rv {

/// The shortest decimal text that reads back (strtof) to exactly `value`: 0.8f is "0.8", not
/// "0.800000011920929"; 2.0f is "2". Infinities and NaN come out as "inf" and "nan".
std::string shortestText(float value);

}  // namespace rv
