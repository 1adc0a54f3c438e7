// The command line of rivulet-solve: job lines for a batch runner, merging the jobs' results,
// and actions written by hand played into pointer events (one short level played).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the built solver program through the shell and judges it from outside, by its exit status,
// its printed text and the files it leaves. Tests write their input files with write and solution,
// start the program with run, and look at the result in Ran or through read. The working folders
// have fixed names under the temporary folder, so two copies of the same test must not run at
// once.
struct Ran {
    int status = -1;
    std::string out;
};

// The arguments reach the shell as they stand, so callers put paths in single quotes. The status
// is what pclose returns, 0 only when the program exits with code 0, and stays -1 when the pipe
// cannot be opened.
Ran run(const std::string& args) {
    Ran r;
    const std::string command = std::string("'") + RIVULET_SOLVE_BINARY + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.out.append(buffer.data(), n);
    r.status = pclose(pipe);
    return r;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program is started.
    std::ofstream(file) << text;
}

// A missing file reads as an empty string, which then fails the caller's search for text.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string solution(int score, int actions, long end, const std::string& difficulty) {
    return "# score " + std::to_string(score) + "\n# actions " + std::to_string(actions) +
           "\n# end frame " + std::to_string(end) + "\n# difficulty " + difficulty +
           "\n10 down 1 1\n20 up 1 1\n";
}

TEST(Command, BatchesAreOneLinePerJobSplittingTheCount) {
    const Ran r = run("--level Level5 --level Level6 --count 10 --batches 3 --seed 5 --assets '" +
                      std::string(RIVULET_SOURCE_ASSETS) + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    // Ten candidates in three batches round up to 4 a job, leaving 2 for the last, and the seed
    // goes up by one per batch from 5. Error output is in the same text, so a stray warning also
    // fails this.
    EXPECT_EQ(r.out, "Level5 5 4\nLevel5 6 4\nLevel5 7 2\nLevel6 5 4\nLevel6 6 4\nLevel6 7 2\n");
}

TEST(Command, MergeKeepsTheBestOfEachLevelAndSumsTheDifficulty) {
    const fs::path dir = fs::temp_directory_path() / "rivulet-solve-merge-test";
    fs::remove_all(dir);
    // Job a: score 3. Job b: score 4 with two actions. Job c: score 4 with one action (best).
    write(dir / "a/solver/Level5.txt", solution(3, 1, 500, "10 1 0 10 2 0"));
    write(dir / "b/solver/Level5.txt", solution(4, 2, 400, "10 0 0 10 3 1"));
    write(dir / "c/solver/Level5.txt", solution(4, 1, 900, "10 2 1 10 0 0"));
    // Phone results are merged apart from desktop ones: this score of 2 is kept although the
    // desktop has a 4.
    write(dir / "c/solver-phone/Level5.txt", solution(2, 1, 900, "5 0 0 5 0 0"));
    write(dir / "c/solver/Level6.txt", "10 down 1 1\n");  // no score line
    const Ran r = run("--merge '" + (dir / "a").string() + "' '" + (dir / "b").string() + "' '" +
                      (dir / "c").string() + "' --out '" + (dir / "best").string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Level6.txt: no \"# score N\" line"), std::string::npos) << r.out;
    const std::string best = read(dir / "best/solver/Level5.txt");
    // Jobs b and c tie on score, and c wins with one action against two although it ends later, at
    // 900 against 400.
    EXPECT_NE(best.find("# score 4\n# actions 1\n# end frame 900\n"), std::string::npos) << best;
    // Summed column by column over all three jobs, losers included: 10+10+10, 1+0+2, 0+0+1, then
    // 10+10+10, 2+3+0, 0+1+0.
    EXPECT_NE(best.find("# difficulty 30 3 1 30 5 1\n"), std::string::npos) << best;
    EXPECT_NE(read(dir / "best/solver-phone/Level5.txt").find("# score 2\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "best/solver/Level6.txt"));
    fs::remove_all(dir);
}

TEST(Command, PlayTurnsHandWrittenActionsIntoTheEventsTheyMake) {
    const fs::path dir = fs::temp_directory_path() / "rivulet-solve-play-test";
    write(dir / "lift.txt", "# Level 1: lift the dip\ndrag 1 @110 +0.0,+2.5 40/20\n");
    write(dir / "broken.txt", "drag 1 @110 +0.0,+2.5 40/20\ndrag one\n");
    const std::string assets = " --assets '" + std::string(RIVULET_SOURCE_ASSETS) + "'";
    const Ran r =
        run("--level Level1 --setup desktop --play '" + (dir / "lift.txt").string() + "'" + assets);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Level1 desktop: score 4, final at frame"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("# drag 1 @110 +0.000,+2.500 40/20\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n110 down "), std::string::npos) << r.out;
    // The press at frame 110 moves for 40 frames and holds for 20, so it lifts at 110 + 40 + 20 =
    // 170.
    EXPECT_NE(r.out.find("\n170 up "), std::string::npos) << r.out;
    const Ran broken = run("--level Level1 --setup desktop --play '" +
                           (dir / "broken.txt").string() + "'" + assets);
    EXPECT_NE(broken.status, 0);
    EXPECT_NE(broken.out.find("broken.txt:2: not an action: \"drag one\""), std::string::npos)
        << broken.out;
    const Ran both = run("--level Level1 --play '" + (dir / "lift.txt").string() + "'" + assets);
    EXPECT_NE(both.status, 0);
    EXPECT_NE(both.out.find("--play needs one --level and --setup"), std::string::npos) << both.out;
    fs::remove_all(dir);
}

TEST(Command, BadArgumentsSayWhatIsWrong) {
    for (const auto& [args, says] : std::vector<std::pair<std::string, std::string>>{
             {"--count zero --level Level5", "--count: \"zero\" is not a number"},
             {"--level NoSuchLevel", "--level NoSuchLevel: no such scene"},
             {"--setup tablet", "--setup: \"tablet\" is not desktop, phone or both"},
             {"--frobnicate", "unknown option \"--frobnicate\""},
             {"--merge", "--merge needs at least one folder"},
             {"--merge /nonexistent-rivulet-jobs --out /tmp",
              "no solver/ or solver-phone/ folder"}}) {
        // With --assets added last, the bare --merge case also shows that an option after --merge
        // is not taken for a folder.
        const Ran r = run(args + " --assets '" + std::string(RIVULET_SOURCE_ASSETS) + "'");
        EXPECT_NE(r.status, 0) << args;
        EXPECT_NE(r.out.find(says), std::string::npos) << args << ": " << r.out;
    }
}

}  // namespace
