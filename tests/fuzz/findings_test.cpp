// Every input the fuzzers found a fault with, and the hostile seeds they start from, kept under
// fixtures/fuzz/<target>/ and replayed through the same entries: once mended, never again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_entries.h"

namespace fs = std::filesystem;

namespace {

class FuzzFindings : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzFindings, ReplayWithoutAFault) {
    const rvfuzz::Entry entry = rvfuzz::entryNamed(GetParam());
    ASSERT_NE(entry, nullptr);
    const fs::path folder = fs::path(RIVULET_TEST_FIXTURES) / "fuzz" / GetParam();
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder;
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        std::ifstream in(f, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzFindings,
                         ::testing::Values("content", "save", "input", "options"));

}  // namespace
