// The program as a player or a script runs it: headless runs, content checks, bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fresh_folder.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

using rv::test::ProgramRun;

// The arguments travel as one string, so callers put folder paths in single quotes.
ProgramRun run(const std::string& args) {
    return rv::test::runGame(args);
}

// FRAME<TAB>LEVEL<TAB>TEXT, FRAME a whole number, LEVEL info or warning, TEXT not empty.
bool isLogLine(const std::string& line) {
    // For "120<TAB>info<TAB>Ran" the tabs are at 3 and 8, and the level is the 8 - 3 - 1 = 4
    // characters from position 4.
    const size_t tab1 = line.find('\t');
    // A tab at 0 means an empty frame number, which the digit loop below would pass because it has
    // nothing to look at.
    if (tab1 == 0 || tab1 == std::string::npos) return false;
    for (size_t i = 0; i < tab1; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    const size_t tab2 = line.find('\t', tab1 + 1);
    // A second tab that is the last character leaves the text empty. Further tabs are not looked
    // for, so the text may contain some.
    if (tab2 == std::string::npos || tab2 + 1 >= line.size()) return false;
    const std::string level = line.substr(tab1 + 1, tab2 - tab1 - 1);
    return level == "info" || level == "warning";
}

// Each caller passes its own name, which keeps the folders of different tests apart.
fs::path scratch(const std::string& name) {
    return rv::test::freshFolder("rivulet-program-" + name);
}

TEST(ProgramTest, HeadlessRunPrintsFrameLevelTextLines) {
    const fs::path data = scratch("headless");
    const ProgramRun r = run("--headless --frames 120 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(isLogLine(line)) << "not FRAME<TAB>LEVEL<TAB>TEXT: " << line;
        ++count;
    }
    // The two messages looked for below are the least a run prints.
    EXPECT_GE(count, 2);
    EXPECT_NE(r.output.find("0\tinfo\tScene \"Loading\" loaded (build index 0)"),
              std::string::npos);
    // The closing line carries the number of the last frame, and 120 frames at 1/60 s make the
    // 2.00 s.
    EXPECT_NE(r.output.find("120\tinfo\tRan 120 frames headless (2.00 s of game time)"),
              std::string::npos)
        << r.output;
    // A failed EXPECT does not end the test, so the folder is removed after a failing run too.
    fs::remove_all(data);
}

TEST(ProgramTest, BundledContentPassesTheCheck) {
    const ProgramRun r = run("--check-assets");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ProgramTest, BrokenContentIsNamedByFileObjectAndField) {
    const ProgramRun r =
        run(std::string("--check-assets --assets '") + RIVULET_TEST_FIXTURES + "/broken_assets'");
    // Exit code 1 means the content has problems. Bad arguments and a failed set-up give 2.
    EXPECT_EQ(r.exitCode, 1);
    // All of these come from a single run: the check must go on after a problem, within a scene
    // and from one file to the next.
    for (
        const char* expected : {
            R"(Scenes/Broken.json: object "Level/Thing", component "NoSuchComponent": unknown component type)",
            R"(Scenes/Broken.json: object "Level/Floor", component "BoxCollider", field "sizee": BoxCollider has no field "sizee")",
            R"(Scenes/Broken.json: object "Level/Floor", component "BoxCollider", field "center": expected a list of 3 numbers)",
            R"(Scenes/Broken.json: object "Level/Ghost": the template "Prefabs/Nowhere" cannot be used)",
            R"(object "Level/Escape": the template "../../outside" cannot be used: the asset path "../../outside" is refused)",
            R"(Scenes/Missing.json: no asset "Scenes/Missing")",
            R"(Prefabs/Cut.json: not valid JSON)",
            R"(Prefabs/Wrong.json: object "Wrong", field "layer": a layer is a number from 0 to 31)",
        })
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n---\n" << r.output;
}

// How many scenes the bundled build list names (each is a "Scenes/..." path).
int bundledSceneCount() {
    // The list is searched as plain text, without the game's own reader. If it cannot be opened,
    // the text is empty and the count is 0.
    std::ifstream in(std::string(RIVULET_SOURCE_ASSETS) + "/build.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    int count = 0;
    // The search looks for the opening quote together with the folder, so each path counts once.
    // Starting again at at + 1 steps past the match just found.
    for (size_t at = text.find("\"Scenes/"); at != std::string::npos;
         at = text.find("\"Scenes/", at + 1))
        ++count;
    return count;
}

TEST(ProgramTest, BadArgumentsAndSetUpFailClearlyWithExitCode2) {
    // The build list grows as levels are added: the range the message names follows it.
    const std::string outside = "--start 99 is outside the build list (0 to " +
                                std::to_string(bundledSceneCount() - 1) + ")";
    // Most cases ask for a single headless frame, so that a run which wrongly accepts its
    // arguments still ends soon. /tmp can be found but is a folder, which needs a message of its
    // own. /dev/null is not a folder, so no file can be created below it, whatever rights the user
    // has.
    const std::pair<std::string, std::string> cases[] = {
        {"--frames lots", "--frames needs a whole number"},
        {"--headless --frames 1 --start 99", outside},
        {"--headless --frames 1 --assets /nonexistent-rivulet", "no game content found"},
        {"--headless --frames 1 --input /nonexistent-rivulet/input.txt", "cannot be opened"},
        {"--headless --frames 1 --input /tmp", "/tmp: is a folder, not an input file"},
        {"--headless --frames 1 --override Settings/Nowhere:speed=1",
         "--override Settings/Nowhere:speed: no asset \"Settings/Nowhere\""},
        {"--headless --frames 1 --record /dev/null/recorded.txt",
         "--record /dev/null/recorded.txt"},
    };
    for (const auto& [args, expected] : cases) {
        const ProgramRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find(expected), std::string::npos) << args << ": " << r.output;
    }
}

TEST(ProgramTest, AnOverriddenSettingsFieldIsCheckedLikeTheFile) {
    const fs::path data = scratch("override");
    // The misspelt field is deliberate. The override has the right form and names an existing
    // asset, so the program starts, reports the field under the asset's file name and still exits
    // with 0. An unknown asset, by contrast, ends the run with 2.
    const ProgramRun r = run("--headless --frames 3 --start 1 --data-dir '" + data.string() +
                             "' --override Settings/GameSettings:mobileBuld=true");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(
        r.output.find(
            R"(Settings/GameSettings.json: field "mobileBuld": SettingsSO has no field "mobileBuld")"),
        std::string::npos)
        << r.output;
    fs::remove_all(data);
}

TEST(ProgramTest, ACorruptedSaveIsSetAsideWithOneWarning) {
    const fs::path data = scratch("corrupt");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the game starts.
    std::ofstream(data / "progress.json") << "{ not json";
    const ProgramRun r = run("--headless --frames 3 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    size_t warnings = 0;
    // The tabs on both sides match the level column, so the word "warning" inside a message is not
    // counted.
    for (size_t at = r.output.find("\twarning\t"); at != std::string::npos;
         at = r.output.find("\twarning\t", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << r.output;
    EXPECT_NE(r.output.find("progress.json"), std::string::npos);
    bool asideKept = false;
    // Only the beginning of the name is compared, so whatever follows ".corrupt" does not matter.
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("progress.json.corrupt", 0) == 0) asideKept = true;
    EXPECT_TRUE(asideKept);
    fs::remove_all(data);
}

// A folder of content with one scene, for the checks of hostile files.
fs::path contentWith(const std::string& name, const std::string& sceneText) {
    // The one scene is also the first in the build list, so a run without --start opens it. The
    // caller removes the folder.
    const fs::path root = scratch(name);
    fs::create_directories(root / "Scenes");
    std::ofstream(root / "build.json") << R"({"scenes": ["Scenes/Bad"]})";
    std::ofstream(root / "Scenes" / "Bad.json") << sceneText;
    return root;
}

// nested(2) gives "[[1]]". The depth must not be negative: the cast would turn it into an enormous
// length.
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(ProgramTest, DeepNestingAndHugeNumbersInContentAreProblemsNotCrashes) {
    // The text stops right after "center": so that each case can supply the value. The "}]}]}"
    // that follows closes the component, its list, the object, the object list and the scene.
    const std::string object = R"({"objects": [{"name": "A", "components": [)"
                               R"({"type": "BoxCollider", "center": )";
    const std::pair<std::string, std::string> cases[] = {
        {object + nested(60000) + "}]}]}",
         "Scenes/Bad.json: lists and objects nest deeper than 64 levels"},
        {object + nested(50) + "}]}]}",
         R"(Scenes/Bad.json: object "A", component "BoxCollider", field "center": expected a list of 3 numbers, found [[[[)"},
        {R"({"objects": [{"name": "A",)"
         "\n"
         R"("position": [1e400, 0, 0]}]})",
         R"(Scenes/Bad.json: field "position" (line 2): the number 1e400 is too large to be read)"},
    };
    for (const auto& [text, expected] : cases) {
        const fs::path root = contentWith("hostile", text);
        const ProgramRun check = run("--check-assets --assets '" + root.string() + "'");
        // The output may quote the nested lists, so a failure shows just its first 2000
        // characters.
        EXPECT_EQ(check.exitCode, 1) << check.output.substr(0, 2000);
        EXPECT_NE(check.output.find(expected), std::string::npos) << expected << "\n---\n"
                                                                  << check.output.substr(0, 2000);
        // The game itself starts, says what is wrong and runs on.
        const ProgramRun game = run("--headless --frames 3 --assets '" + root.string() +
                                    "' --data-dir '" + (root / "data").string() + "'");
        // The same problem that makes the check exit with 1 leaves the game's exit code at 0.
        EXPECT_EQ(game.exitCode, 0) << game.output.substr(0, 2000);
        EXPECT_NE(game.output.find(expected), std::string::npos) << game.output.substr(0, 2000);
        fs::remove_all(root);
    }
}

TEST(ProgramTest, ADeeplyNestedSaveIsSetAsideAndTheGameStarts) {
    const fs::path data = scratch("deep-save");
    // Apart from its depth this is well-formed JSON, so it tests the nesting limit and not the
    // syntax errors of the corrupt save above.
    std::ofstream(data / "progress.json") << R"({"LevelCount": )" << nested(60000) << "}";
    const ProgramRun r = run("--headless --frames 3 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("progress.json"), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("nest deeper than 64 levels"), std::string::npos)
        << r.output.substr(0, 2000);
    fs::remove_all(data);
}

TEST(ProgramTest, ValuesThatDoNotFitTheirFieldAreNamedByTheCheckAndAtLoad) {
    // 4294967299 is 2^32 + 3: cut to 32 bits it would become 3, a valid layer, so the range has to
    // be checked on the full number. The speed 1e30 can be held by a float and fails only on the
    // field's own limit.
    const fs::path root = contentWith("unfit", R"({"objects": [
        {"name": "Tap", "layer": 4294967299, "components": [
            {"type": "FluidEmitter", "blueprint": "Water", "speed": 1e30, "width": -1}]},
        {"name": "Ground", "components": [
            {"type": "Spline", "localPoints": [{"position": [1000000, 0, 0]}]}]}]})");
    // The emitter's blueprint "Water" names this file, by its path from the content folder without
    // the ending. The count is 2^32, which would turn into 0 if cut to 32 bits.
    std::ofstream(root / "Water.json")
        << R"({"type": "FluidBlueprint", "particleCount": 4294967296, "particleRadius": 0})";
    const char* expected[] = {
        R"(Scenes/Bad.json: object "Tap", field "layer": the whole number 4294967299 does not fit)",
        R"(Scenes/Bad.json: object "Tap", component "FluidEmitter", field "speed": the number 1e+30 is beyond)",
        R"(Scenes/Bad.json: object "Tap", component "FluidEmitter", field "width": the value -1 is outside what this field takes (0 to 10))",
        R"(Scenes/Bad.json: object "Ground", component "Spline", field "localPoints": the value 1000000 is outside what this field takes (-1000 to 1000))",
        R"(Water.json: field "particleCount": the whole number 4294967296 does not fit)",
        R"(Water.json: field "particleRadius": the value 0 is outside what this field takes (0.005 to 1))",
    };
    const ProgramRun check = run("--check-assets --assets '" + root.string() + "'");
    EXPECT_EQ(check.exitCode, 1);
    const ProgramRun game = run("--headless --frames 30 --assets '" + root.string() +
                                "' --data-dir '" + (root / "data").string() + "'");
    EXPECT_EQ(game.exitCode, 0) << game.output;
    // One list serves both runs: the check and the loading game must word each problem the same
    // way.
    for (const char* e : expected) {
        EXPECT_NE(check.output.find(e), std::string::npos) << e << "\n---\n" << check.output;
        EXPECT_NE(game.output.find(e), std::string::npos) << e << "\n---\n" << game.output;
    }
    fs::remove_all(root);
}

TEST(ProgramTest, DamagedFontsAndPicturesAreNamedByTheCheck) {
    const fs::path root = contentWith("media", R"({"objects": []})");
    fs::create_directories(root / "Fonts");
    fs::create_directories(root / "Textures");
    {
        // Cut.ttf gets the first 4000 bytes of a real font, so it begins like a valid one and then
        // breaks off. The block closes both files before the program reads them.
        std::ifstream in(fs::path(RIVULET_SOURCE_ASSETS) / "Fonts" / "DejaVuSans.ttf",
                         std::ios::binary);
        std::string head(4000, '\0');
        in.read(head.data(), static_cast<long>(head.size()));
        std::ofstream(root / "Fonts" / "Cut.ttf", std::ios::binary) << head;
    }
    // The PNG signature is correct and only what follows is not, so the file looks like a picture
    // until it is decoded.
    std::ofstream(root / "Textures" / "Noise.png", std::ios::binary)
        << "\x89PNG\r\n\x1a\nnot a picture";
    // A header that claims 5000 x 5000 pixels.
    const unsigned char huge[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                  13,   'I',  'H', 'D', 'R',  0,    0,    0x13, 0x88, 0, 0,
                                  0x13, 0x88, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    // The file ends after the header and holds no pixel data, so the message about its size has to
    // come from the header alone.
    std::ofstream(root / "Textures" / "Huge.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(huge), sizeof huge);
    const ProgramRun r = run("--check-assets --assets '" + root.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The font and size messages are looked for in pieces, which leaves the wording between the
    // pieces open.
    for (const char* e : {"Fonts/Cut.ttf: the file ", "is not a usable TrueType font",
                          "Textures/Noise.png: cannot read the image",
                          "Textures/Huge.png: the image", "is 5000x5000 pixels"})
        EXPECT_NE(r.output.find(e), std::string::npos) << e << "\n---\n" << r.output;
    fs::remove_all(root);
}

}  // namespace
