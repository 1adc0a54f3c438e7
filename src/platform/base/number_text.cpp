#include "platform/base/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rv {

std::string shortestText(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // Nine significant digits always read back to the same float; fewer often do.
    char buffer[64];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    // %g goes to an exponent once the digits run out before the point (1280 as "1.28e+03"):
    // plain decimals read better wherever they are not longer.
    const double magnitude = std::fabs(static_cast<double>(value));
    if (std::strchr(buffer, 'e') && magnitude >= 1e-4 && magnitude < 1e15) {
        const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    }
    return buffer;
}

}  // namespace rv
