// The program as a player or a script runs it: headless runs, content checks, bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

ProgramRun run(const std::string& args) {
    const std::string command = std::string("'") + RIVULET_BINARY + "' " + args + " 2>&1";
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// FRAME<TAB>LEVEL<TAB>TEXT, FRAME a whole number, LEVEL info or warning, TEXT not empty.
bool isLogLine(const std::string& line) {
    const size_t tab1 = line.find('\t');
    if (tab1 == 0 || tab1 == std::string::npos) return false;
    for (size_t i = 0; i < tab1; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    const size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos || tab2 + 1 >= line.size()) return false;
    const std::string level = line.substr(tab1 + 1, tab2 - tab1 - 1);
    return level == "info" || level == "warning";
}

fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("rivulet-program-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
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
    EXPECT_GE(count, 2);
    EXPECT_NE(r.output.find("0\tinfo\tScene \"Loading\" loaded (build index 0)"),
              std::string::npos);
    EXPECT_NE(r.output.find("120\tinfo\tRan 120 frames headless (2.00 s of game time)"),
              std::string::npos)
        << r.output;
    fs::remove_all(data);
}

TEST(ProgramTest, BundledContentPassesTheCheck) {
    const ProgramRun r = run("--check-assets");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ProgramTest, BrokenContentIsNamedByFileObjectAndField) {
    const ProgramRun r =
        run(std::string("--check-assets --assets '") + RIVULET_TEST_FIXTURES + "/broken_assets'");
    EXPECT_EQ(r.exitCode, 1);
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

TEST(ProgramTest, BadArgumentsAndSetUpFailClearlyWithExitCode2) {
    const std::pair<std::string, const char*> cases[] = {
        {"--frames lots", "--frames needs a whole number"},
        {"--headless --frames 1 --start 99", "--start 99 is outside the build list (0 to 7)"},
        {"--headless --frames 1 --assets /nonexistent-rivulet", "no game content found"},
        {"--headless --frames 1 --input /nonexistent-rivulet/input.txt", "cannot be opened"},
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
    std::ofstream(data / "progress.json") << "{ not json";
    const ProgramRun r = run("--headless --frames 3 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    size_t warnings = 0;
    for (size_t at = r.output.find("\twarning\t"); at != std::string::npos;
         at = r.output.find("\twarning\t", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << r.output;
    EXPECT_NE(r.output.find("progress.json"), std::string::npos);
    bool asideKept = false;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("progress.json.corrupt", 0) == 0) asideKept = true;
    EXPECT_TRUE(asideKept);
    fs::remove_all(data);
}

}  // namespace
