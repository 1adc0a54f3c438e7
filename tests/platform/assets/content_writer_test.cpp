// The layout content files are written in: numbers rounded to what matters, vectors and short
// flat objects on one line, and the same text as the level tools write.
#include "platform/assets/content_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ContentWriter, NumbersKeepWhatMatters) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5999999999999996, "0.6"},
        {3.0, "3"},
        {-0.0, "0"},
        {-2.00004, "-2"},
        {-2.00005001, "-2.0001"},
        {153.434948822922, "153.4349"},
        {0.05, "0.05"},
        {0.0000123456, "0.00001235"},
        {-0.0123456, "-0.01235"},
        {1e-14, "0"},
        {250000.5, "250000.5"},
        {0.6f, "0.6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rv::contentNumber(c.value), c.text) << c.value;
}

TEST(ContentWriter, VectorsAndShortFlatObjectsTakeOneLine) {
    const OJson doc = OJson::parse(R"({
        "name": "Spline 0", "position": [0.5999999999999996, 3.0, -17], "empty": [], "none": {},
        "points": [{"position": [6.5, 3, 0], "normal": [0, 1, 0]}],
        "colors": [[1, 0.3, 0.35, 1], [1, 0.8, 0.2, 1]],
        "long": {"type": "SplineLines", "settings": "Settings/GameSettings", "line": "Prefabs/Spline/Line"},
        "wide": [111111.25, 222222.25, 333333.25, 444444.25],
        "nested": {"inner": {"a": 1}}, "text": "Snö \"quoted\"", "flag": true, "nothing": null})");
    EXPECT_EQ(rv::writeContent(doc), R"({
  "name": "Spline 0",
  "position": [0.6, 3, -17],
  "empty": [],
  "none": {},
  "points": [
    {"position": [6.5, 3, 0], "normal": [0, 1, 0]}
  ],
  "colors": [
    [1, 0.3, 0.35, 1],
    [1, 0.8, 0.2, 1]
  ],
  "long": {
    "type": "SplineLines",
    "settings": "Settings/GameSettings",
    "line": "Prefabs/Spline/Line"
  },
  "wide": [111111.25, 222222.25, 333333.25, 444444.25],
  "nested": {
    "inner": {"a": 1}
  },
  "text": "Snö \"quoted\"",
  "flag": true,
  "nothing": null
}
)");
}

// The files the level tools write come out of the game's writer unchanged, so a level saved
// from the editor without an edit is the file the tools made.
TEST(ContentWriter, WritesWhatTheToolsWrite) {
    const fs::path assets = RIVULET_SOURCE_ASSETS;
    std::vector<fs::path> files = {assets / "Prefabs/Goal/Glass.json",
                                   assets / "Scenes/Loading.json"};
    for (const auto& entry : fs::directory_iterator(assets / "Scenes"))
        if (entry.path().filename().string().rfind("Level", 0) == 0) files.push_back(entry.path());
    ASSERT_GT(files.size(), 3u);
    for (const auto& file : files) {
        const std::string text = readText(file);
        EXPECT_EQ(rv::writeContent(OJson::parse(text)), text) << file;
    }
}
