// Damaged font files: refused with a reason before the rasteriser sees them, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/font_check.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kShippedFont = fs::path(RIVULET_SOURCE_ASSETS) / "Fonts" / "DejaVuSans.ttf";

// Loads the bytes as the game would; true if a font came out.
bool loads(const std::vector<unsigned char>& bytes, std::string& problem) {
    const fs::path file = fs::temp_directory_path() / "rivulet-damaged-font.ttf";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    const bool ok = rv::Font::load(file.string(), 24, problem) != nullptr;
    fs::remove(file);
    return ok;
}

TEST(FontCheckTest, GoodFontsPass) {
    std::vector<fs::path> fonts = {kShippedFont};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/share/fonts/truetype/dejavu", ec))
        if (e.path().extension() == ".ttf") fonts.push_back(e.path());
    for (const fs::path& f : fonts) {
        const auto bytes = readBytes(f);
        std::string problem;
        EXPECT_TRUE(rv::checkTrueTypeFont(bytes.data(), bytes.size(), problem))
            << f << ": " << problem;
    }
}

TEST(FontCheckTest, CutOrScrambledFontsAreRefusedOrReadSafely) {
    const auto good = readBytes(kShippedFont);
    ASSERT_GT(good.size(), 1000u);
    // Cut anywhere: never a usable font, always a reason.
    for (size_t keep :
         {size_t(0), size_t(11), size_t(200), good.size() / 16, good.size() / 2, good.size() - 1}) {
        std::string problem;
        EXPECT_FALSE(loads({good.begin(), good.begin() + static_cast<long>(keep)}, problem))
            << keep;
        EXPECT_FALSE(problem.empty()) << keep;
    }
    // Bytes overwritten in the table list, the character map, the glyph index and the glyphs:
    // each font is refused or bakes without reading outside the file (the sanitizer build
    // stops at any read outside it).
    uint32_t state = 12345;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        auto bytes = good;
        const size_t region = round % 3 == 0 ? 12 + 16 * 20 : bytes.size();
        for (int k = 0; k < 1 + round % 8; ++k)
            bytes[next() % region] = static_cast<unsigned char>(next());
        std::string problem;
        if (!loads(bytes, problem)) {
            ++refused;
            EXPECT_FALSE(problem.empty());
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
