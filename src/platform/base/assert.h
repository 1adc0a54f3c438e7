#pragma once
// RV_ASSERT(condition, message): a check for programming errors, states that correct code never
// reaches (an index its own caller computed, a call in the wrong moment of the frame). It is on
// in debug, sanitizer and fuzz builds (RIVULET_ASSERTIONS), where a failed one prints where and
// what, then aborts, so that a test, the soak or a fuzzer stops on it. Release builds leave it
// out: the condition is not evaluated. Bad content, saves and command lines are never asserted:
// they get a warning (docs/architecture.md, "Errors").
#include <string_view>

namespace rv {

/// Prints "assertion failed at FILE:LINE: CONDITION (MESSAGE)" to standard error and aborts.
[[noreturn]] void assertionFailed(std::string_view file, int line, std::string_view condition,
                                  std::string_view message);

}  // namespace rv

#ifdef RIVULET_ASSERTIONS
#define RV_ASSERT(condition, message)                                                     \
    do {                                                                                  \
        if (!(condition)) ::rv::assertionFailed(__FILE__, __LINE__, #condition, message); \
    } while (false)
#else
// Named but never evaluated, so what only an assertion uses still counts as used.
#define RV_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? true : false))
#endif
