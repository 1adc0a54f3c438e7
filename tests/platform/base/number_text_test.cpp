// Floats written for people and read back by programs: the shortest text that reads back the
// same float.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/base/number_text.h"

TEST(NumberTextTest, FloatsAreWrittenShortAndReadBackExactly) {
    const std::pair<float, const char*> cases[] = {
        {0.8f, "0.8"},         {2.0f, "2"},      {-0.35f, "-0.35"}, {731.7f, "731.7"},
        {0.0f, "0"},           {1e-7f, "1e-07"}, {1280.0f, "1280"}, {1.0f / 3.0f, "0.33333334"},
        {-25600.0f, "-25600"}, {3e20f, "3e+20"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(rv::shortestText(value), text);
    // Any float reads back to itself.
    uint32_t bits = 0x12345678;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = rv::shortestText(v);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    }
}
