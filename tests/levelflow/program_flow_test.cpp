// The level flow as a player meets it: the real program, headless, on the bundled content, with
// the debug keys pressed from a recorded input file, run twice on one data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/fresh_folder.h"
#include "support/program_run.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using rv::test::ProgramRun;

ProgramRun run(const std::string& args) {
    return rv::test::runGame(args);
}

// The frame of the first log line whose text is `text` (or begins with it), or -1.
long frameOf(const std::string& output, const std::string& text, bool prefix = false) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) continue;
        const std::string said = line.substr(tab2 + 1);
        if (prefix ? said.rfind(text, 0) == 0 : said == text)
            return std::stol(line.substr(0, tab1));
    }
    return -1;
}

// The frame at which the scene at `buildIndex` of the build list was loaded, whatever its name.
long frameOfLoad(const std::string& output, int buildIndex) {
    const std::string tail = "\" loaded (build index " + std::to_string(buildIndex) + ")";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) continue;
        const std::string said = line.substr(tab2 + 1);
        if (said.rfind("Scene \"", 0) == 0 && said.size() > tail.size() &&
            said.compare(said.size() - tail.size(), tail.size(), tail) == 0)
            return std::stol(line.substr(0, tab1));
    }
    return -1;
}

std::vector<Json> outbox(const fs::path& data) {
    std::vector<Json> out;
    std::ifstream in(data / "sdk-outbox.jsonl");
    for (std::string line; std::getline(in, line);)
        out.push_back(Json::parse(line));
    return out;
}

// "stats STATUS LEVEL" or "social NAME VALUE" for progression and app events, in order.
std::vector<std::string> reports(const std::vector<Json>& records) {
    std::vector<std::string> out;
    for (const Json& r : records) {
        if (r["kind"] == "progression")
            out.push_back("stats " + std::to_string(r["status"].get<int>()) + " " +
                          r["level"].get<std::string>());
        else if (r["kind"] == "app-event")
            out.push_back("social " + r["name"].get<std::string>() + " " + r["value"].dump());
    }
    return out;
}

// The scene loads and start reports of a run's log, in order: "0" the loading scene, "L" a level,
// "U" a "UI" scene added beside the active one, "S" a level's start reaching game analytics.
std::string flowOf(const std::string& output) {
    std::string flow;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\tScene \"UI\" added beside the active scene") != std::string::npos)
            flow += 'U';
        else if (line.find("\tScene \"Loading\" loaded") != std::string::npos)
            flow += '0';
        else if (line.find("\tScene \"Level") != std::string::npos &&
                 line.find("\" loaded (build index") != std::string::npos)
            flow += 'L';
        else if (line.find("\tGame-analytics SDK: progression event start") != std::string::npos)
            flow += 'S';
    }
    return flow;
}

TEST(ProgramFlowTest, LevelsReportAndTheCounterSurvivesARestart) {
    const fs::path data = rv::test::freshFolder("rivulet-levelflow-program");
    // Next from level 1, Retry in level 2, Next again.
    std::ofstream(data / "keys.txt") << "100 key Right\n200 key R\n300 key Right\n";

    const std::string common = "--headless --data-dir '" + data.string() + "'";
    const ProgramRun first =
        run(common + " --frames 400 --input '" + (data / "keys.txt").string() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.output;

    // Launch: the loading scene, then level 1 after its one-second delay.
    EXPECT_EQ(frameOf(first.output, "Scene \"Loading\" loaded (build index 0)"), 0);
    const long level1 = frameOf(first.output, "Scene \"Level1\" loaded (build index 1)");
    EXPECT_GE(level1, 61) << first.output;
    EXPECT_LE(level1, 70) << first.output;
    EXPECT_GT(frameOf(first.output, "Scene \"UI\" added beside the active scene", true), level1);
    const long level2 = frameOfLoad(first.output, 2);
    EXPECT_GT(level2, 100);
    EXPECT_LT(level2, 110);
    EXPECT_GT(frameOf(first.output, "LevelCounter: 1"), 99);
    EXPECT_GT(frameOf(first.output, "LevelCounter: 2"), 299);
    EXPECT_EQ(first.output.find("\twarning\t"), std::string::npos) << first.output;

    const std::vector<Json> afterFirst = outbox(data);
    EXPECT_EQ(
        reports(afterFirst),
        (std::vector<std::string>{
            // The loading scene started the social network, so level 1's start reaches it too.
            "stats 1 Level_0", "social startedLevel 0.0", "stats 2 Level_0",
            "social completedLevel 0.0", "stats 1 Level_1", "social startedLevel 0.0",
            "stats 3 Level_1", "social failedLevel 0.0", "stats 1 Level_1",
            "social startedLevel 0.0", "stats 2 Level_1", "social completedLevel 0.0",
            "stats 1 Level_2", "social startedLevel 0.0"}));
    const auto firstReport = std::find_if(afterFirst.begin(), afterFirst.end(),
                                          [](const Json& r) { return r["kind"] == "progression"; });
    ASSERT_NE(firstReport, afterFirst.end());
    EXPECT_EQ((*firstReport)["frame"], level1);
    std::ifstream progress(data / "progress.json");
    EXPECT_EQ(Json::parse(progress)["LevelCount"], 2);

    // A second launch on the same data folder numbers its first level with the stored counter.
    const ProgramRun second = run(common + " --frames 100");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<Json> afterSecond = outbox(data);
    ASSERT_GT(afterSecond.size(), afterFirst.size());
    const std::vector<Json> added(afterSecond.begin() + afterFirst.size(), afterSecond.end());
    EXPECT_EQ(reports(added),
              (std::vector<std::string>{"stats 1 Level_2", "social startedLevel 0.0"}));
    fs::remove_all(data);
}

TEST(ProgramFlowTest, LoadsAskedForInQuickSuccessionGiveEachLevelOneUISceneAndOneStart) {
    const fs::path data = fs::temp_directory_path() / "rivulet-levelflow-quick-loads";
    struct Case {
        const char* first;
        const char* second;
        int gap;  // frames between the two keys
    };
    // One frame apart, the second request comes while the first waits to start its load; two
    // frames apart, while it loads; three and four, once the next level is in.
    const Case cases[] = {{"Right", "Right", 1}, {"Right", "R", 1},     {"R", "Right", 1},
                          {"R", "R", 1},         {"Right", "Right", 2}, {"Right", "R", 2},
                          {"Right", "Right", 3}, {"R", "Right", 4}};
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.first) + " then " + c.second + " " + std::to_string(c.gap) + " later";
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / "keys.txt") << "100 key " << c.first << "\n"
                                         << 100 + c.gap << " key " << c.second << "\n";
        const ProgramRun r = run("--headless --data-dir '" + data.string() +
                                 "' --frames 200 --input '" + (data / "keys.txt").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << what << "\n" << r.output;
        // Every level that comes in reports its start once and gets one "UI" scene beside it
        // before the next level replaces it.
        const std::string flow = flowOf(r.output);
        ASSERT_GE(flow.size(), 7u) << what << "\n" << r.output;
        EXPECT_EQ(flow[0], '0') << what;
        const size_t levels = (flow.size() - 1) / 3;
        std::string expected = "0";
        for (size_t i = 0; i < levels; ++i)
            expected += "LSU";
        EXPECT_EQ(flow, expected) << what << "\n" << r.output;
        const std::vector<Json> records = outbox(data);
        const auto starts = std::count_if(records.begin(), records.end(), [](const Json& j) {
            return j["kind"] == "progression" && j["status"] == 1;
        });
        EXPECT_EQ(starts, static_cast<long>(levels)) << what;
    }
    fs::remove_all(data);
}

TEST(ProgramFlowTest, ACounterAtTheLargestIntegerStaysThereOnNext) {
    const fs::path data = rv::test::freshFolder("rivulet-levelflow-largest-counter");
    const int largest = std::numeric_limits<int>::max();
    std::ofstream(data / "progress.json") << Json{{"LevelCount", largest}}.dump();
    std::ofstream(data / "keys.txt") << "100 key Right\n";
    const ProgramRun r = run("--headless --data-dir '" + data.string() +
                             "' --frames 200 --input '" + (data / "keys.txt").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string level = "Level_" + std::to_string(largest);
    EXPECT_EQ(reports(outbox(data)),
              (std::vector<std::string>{"stats 1 " + level, "social startedLevel 0.0",
                                        "stats 2 " + level, "social completedLevel 0.0",
                                        "stats 1 " + level, "social startedLevel 0.0"}));
    EXPECT_GT(frameOf(r.output, "LevelCounter: " + std::to_string(largest)), 99) << r.output;
    std::ifstream progress(data / "progress.json");
    EXPECT_EQ(Json::parse(progress)["LevelCount"], largest);
    fs::remove_all(data);
}

TEST(ProgramFlowTest, ALaterLevelStartsTheSocialNetworkAgainAfterAFailedStart) {
    const fs::path data = rv::test::freshFolder("rivulet-levelflow-social-retry");
    std::ofstream(data / "keys.txt") << "100 key Right\n200 key R\n";
    // The loading scene's start of the social network fails; level 1's goes through.
    const ProgramRun r = run("--headless --data-dir '" + data.string() +
                             "' --frames 300 --input '" + (data / "keys.txt").string() +
                             "' --override Settings/SocialSdkSettings:failFirstInitializations=1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const long failed = frameOf(r.output, "Failed to initialise the social-network SDK");
    const long level1 = frameOf(r.output, "Scene \"Level1\" loaded (build index 1)");
    const long started = frameOf(r.output, "Social-network SDK is initialised");
    EXPECT_GE(failed, 0) << r.output;
    EXPECT_GT(level1, failed);
    EXPECT_GT(started, level1) << r.output;
    EXPECT_LT(started, 100) << r.output;
    EXPECT_EQ(r.output.find("\twarning\t"), std::string::npos) << r.output;

    // Level 1's start came while the social network was still starting; every later report
    // reaches both services once.
    EXPECT_EQ(reports(outbox(data)),
              (std::vector<std::string>{
                  "stats 1 Level_0", "stats 2 Level_0", "social completedLevel 0.0",
                  "stats 1 Level_1", "social startedLevel 0.0", "stats 3 Level_1",
                  "social failedLevel 0.0", "stats 1 Level_1", "social startedLevel 0.0"}));
    const std::vector<Json> records = outbox(data);
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const Json& j) { return j["kind"] == "activate-app"; }),
              1);
    fs::remove_all(data);
}

}  // namespace
