/*
 * Reports a failed assertion on standard error, then aborts; explicit lengths are passed to the
 * format because a string_view need not end in a null.
 */
#include "platform/base/assert.h"

#include <cstdio>
#include <cstdlib>

namespace rv {

void assertionFailed(std::string_view file, int line, std::string_view condition,
                     std::string_view message) {
    std::fprintf(stderr, "assertion failed at %.*s:%d: %.*s (%.*s)\n", int(file.size()),
                 file.data(), line, int(condition.size()), condition.data(), int(message.size()),
                 message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace rv
