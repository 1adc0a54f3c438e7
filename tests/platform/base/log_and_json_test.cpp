// The log stays bounded over a long run; JSON from anyone is read without throwing.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/json_limits.h"
#include "platform/base/log.h"

namespace {

TEST(LogTest, KeepsOnlyTheLatestLinesOfALongRun) {
    rv::Log::setEcho(false);
    rv::Log::clear();
    for (int i = 0; i < 100000; ++i)
        rv::Log::info("line " + std::to_string(i));
    EXPECT_LE(rv::Log::lines().size(), 2048u);
    EXPECT_GE(rv::Log::lines().size(), 1024u);
    EXPECT_EQ(rv::Log::lines().back().text, "line 99999");
    EXPECT_TRUE(rv::Log::contains("line 99000"));
    rv::Log::clear();
}

TEST(JsonLimitsTest, HostileTextIsAProblemNeverAThrow) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The 65 braces in the second case are not valid JSON either, yet the depth is what must be
    // reported. 1e400 is past the largest double, about 1.8e308, and the byte 0xff never occurs in
    // UTF-8.
    const std::pair<std::string, const char*> cases[] = {
        {deep, "nest deeper than 64 levels"},
        {"{\"a\": " + std::string(65, '{') + std::string(65, '}') + "}", "nest deeper than 64"},
        {"{\"speed\": 1e400}", "field \"speed\" (line 1): the number 1e400 is too large"},
        {"[-1e999]", "the number -1e999 is too large"},
        {"{\"a\": 1,", "not valid JSON"},
        {"", "not valid JSON"},
        {std::string("{\"a\": \"\xff\"}"), "not valid JSON"},
    };
    for (const auto& [text, expected] : cases) {
        std::string problem;
        EXPECT_FALSE(rv::parseJsonSafely(text, problem)) << text.substr(0, 40);
        EXPECT_NE(problem.find(expected), std::string::npos) << problem;
    }
    // Brackets and big numbers inside strings are only text.
    std::string problem;
    // The 100 brackets in the string must not count towards the depth. The real nesting is 60
    // arrays inside one object, 61 levels and so under the limit of 64.
    const auto fine = rv::parseJsonSafely(
        "{\"t\": \"" + std::string(100, '[') +
            " 1e400\", \"n\": 1e300, \"d\": " + std::string(60, '[') + std::string(60, ']') + "}",
        problem);
    ASSERT_TRUE(fine) << problem;
    EXPECT_EQ((*fine)["n"].get<double>(), 1e300);
}

TEST(JsonLimitsTest, APreviewIsShortWhateverTheValue) {
    nlohmann::json deep = 1;
    // Each round wraps the value so far in another array, moving it in rather than copying the
    // whole chain.
    for (int i = 0; i < 50000; ++i)
        deep = nlohmann::json::array({std::move(deep)});
    EXPECT_EQ(rv::jsonPreview(deep), "[[[[...]]]]");
    EXPECT_EQ(rv::jsonPreview(nlohmann::json::parse(R"({"a": [1, 2], "b": "x"})")),
              R"({"a":[1,2],"b":"x"})");
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        wide.push_back(i);
    const std::string shown = rv::jsonPreview(wide);
    // The 40 characters include the closing "...", which leaves 37 for the value.
    EXPECT_EQ(shown.size(), 40u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

}  // namespace
