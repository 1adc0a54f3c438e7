// rivulet-solve: finds each level's best solution by search, grades how hard the level is, and
// checks that careless gestures earn nothing. See docs/solver.md.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "solver/level_run.h"
#include "solver/pool.h"
#include "solver/search.h"
#include "solver/tricks.h"

namespace {

namespace fs = std::filesystem;
using namespace solver;

// The options are matched by hand in parseArgs and the defaults are set in Args, so a change to
// either needs the same change in this text.
const char* kUsage =
    "Usage: rivulet-solve [options]\n"
    "\n"
    "Searches the player's actions for each level's best solution (highest score, fewest\n"
    "actions) and writes it as an input file for the desktop and the phone set-up.\n"
    "\n"
    "  --level NAME      The level to solve (such as Level3); may be given more than once.\n"
    "  --all             Every level of the build list.\n"
    "  --count N         Candidates per level and set-up (default 1000).\n"
    "  --seed N          Seed of the search (default 1).\n"
    "  --jobs N          Candidates run side by side (default: every core).\n"
    "  --setup WHICH     desktop, phone or both (default both).\n"
    "  --out DIR         Write DIR/solver/LEVEL.txt (desktop) and DIR/solver-phone/LEVEL.txt.\n"
    "  --assets DIR      The game's content (default: where the game looks by itself).\n"
    "  --quiet           No progress lines.\n"
    "  --tricks          Play the set of careless gestures on the levels (every level unless\n"
    "                    --level says), in both set-ups; exit 1 if any ends a level with a\n"
    "                    score above 1. With --out DIR, the pointer events of each\n"
    "                    rewarded gesture go to DIR/tricks/LEVEL-SETUP-GESTURE.txt.\n"
    "  --quick           With --tricks: one gesture of each kind only.\n"
    "  --batches N       Print N job lines \"LEVEL SEED COUNT\" per level for a batch runner\n"
    "                    (splitting --count, seeds from --seed on), and exit.\n"
    "  --merge DIR...    Merge the --out folders of several jobs: the best solution of each\n"
    "                    level and set-up goes to --out, the difficulty counts are summed.\n"
    "  --play FILE       Play the actions in FILE (one a line, as solutions list them:\n"
    "                    \"drag 3 @120 +0.0,-4.2 30/30\", \"tap 0 @200\"; # starts a comment) on\n"
    "                    the one --level and --setup, and print the pointer events they make\n"
    "                    as an input file (the press on a point's handle as the camera shows\n"
    "                    it then, so a view that follows the water is met where it is).\n"
    "  --help            This text.\n";

// The command line once parsed. A filled merge or play, a batches count above 0 or the tricks flag
// picks another mode in main; with none of them, main runs the search.
struct Args {
    std::vector<std::string> levels;
    bool all = false;
    int count = 1000;
    uint64_t seed = 1;
    // 0 means not given; main then asks defaultJobs().
    int jobs = 0;
    std::vector<Setup> setups{Setup::Desktop, Setup::Phone};
    std::string out;
    std::string assets;
    bool quiet = false;
    bool tricks = false;
    bool quick = false;
    int batches = 0;
    std::vector<std::string> merge;
    std::string play;
};

// Succeeds only if the whole text is a number: "12x" fails because parsing stops at the x, and an
// empty text is refused. A number too large is clamped to the limits of long long, which the range
// checks in parseArgs then reject.
bool parseNumber(const std::string& text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

// Reads the arguments in one pass. On false, error holds the message for main to print, and a may
// be partly filled. Given twice, --level and --merge add to their lists, while the other options
// that take a value keep the last one.
bool parseArgs(int argc, char** argv, Args& a, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value, whatever it looks like, and moves i past it so
        // that the loop does not read it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Both bounds are included. For example, "--jobs 0" is refused as not a number from 1 to
        // 4096.
        auto number = [&](long long lo, long long hi, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!parseNumber(text, out) || out < lo || out > hi) {
                error = arg + ": \"" + text + "\" is not a number from " + std::to_string(lo) +
                        " to " + std::to_string(hi);
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string text;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--level") {
            if (!value(text)) return false;
            a.levels.push_back(text);
        } else if (arg == "--all") {
            a.all = true;
        } else if (arg == "--count") {
            if (!number(1, 10000000, n)) return false;
            a.count = static_cast<int>(n);
        } else if (arg == "--seed") {
            // The upper bound leaves ample room in 64 bits for --batches to add its batch number
            // to the seed.
            if (!number(0, (1LL << 62), n)) return false;
            a.seed = static_cast<uint64_t>(n);
        } else if (arg == "--jobs") {
            if (!number(1, 4096, n)) return false;
            a.jobs = static_cast<int>(n);
        } else if (arg == "--setup") {
            if (!value(text)) return false;
            if (text == "desktop")
                a.setups = {Setup::Desktop};
            else if (text == "phone")
                a.setups = {Setup::Phone};
            else if (text == "both")
                a.setups = {Setup::Desktop, Setup::Phone};
            else {
                error = "--setup: \"" + text + "\" is not desktop, phone or both";
                return false;
            }
        } else if (arg == "--out") {
            if (!value(a.out)) return false;
        } else if (arg == "--assets") {
            if (!value(a.assets)) return false;
        } else if (arg == "--quiet") {
            a.quiet = true;
        } else if (arg == "--tricks") {
            a.tricks = true;
        } else if (arg == "--quick") {
            a.quick = true;
        } else if (arg == "--batches") {
            if (!number(1, 100000, n)) return false;
            a.batches = static_cast<int>(n);
        } else if (arg == "--play") {
            if (!value(a.play)) return false;
        } else if (arg == "--merge") {
            // Takes folders up to the next argument that starts with "--", so other options can
            // follow the list.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                a.merge.push_back(args[++i]);
            if (a.merge.empty()) {
                error = "--merge needs at least one folder";
                return false;
            }
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return false;
        }
    }
    return true;
}

// main writes solutions to these folders and runMerge looks for them there, so both must go
// through this function.
const char* folderOf(Setup setup) {
    return setup == Setup::Phone ? "solver-phone" : "solver";
}

// Makes missing parent folders first. An error in doing so is not reported by itself: the file
// then fails to open and the result is false.
bool writeFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Returns "" for a file that cannot be read; runMerge then finds no score line in it and leaves it
// out.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A solution file's "# key value" line, or "" without one.
std::string headerValue(const std::string& text, const std::string& key) {
    // The first match wins. With the key "score", the line "# score 4" matches on "# score ",
    // which is 5 + 3 characters long, and "4" is returned. Keys may contain spaces, as "end frame"
    // does.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# " + key + " ", 0) == 0) return line.substr(key.size() + 3);
    return "";
}

void printRow(const std::string& level, Setup setup, int score, int actions, const Difficulty& d,
              const std::string& candidates) {
    std::printf("| %-7s | %-7s | %5d | %7d | %s | %s |\n", level.c_str(), setupName(setup), score,
                actions, d.text().c_str(), candidates.c_str());
    // Flushed so that each row shows as soon as its level is done, also when the output goes to a
    // pipe or a file.
    std::fflush(stdout);
}

// The columns must stay in the order in which printRow fills them.
void printHead() {
    std::printf(
        "| level   | set-up  | score | actions | difficulty (share of random sets) | "
        "candidates |\n|---|---|---|---|---|---|\n");
}

// Goes through the folders in the order given and keeps one Best per set-up and level. Files are
// written only after every folder has been read, since the difficulty counts are complete only
// then. Returns 2 without --out, 1 if no usable solution was found, and otherwise 0.
int runMerge(const Args& a) {
    if (a.out.empty()) {
        std::fprintf(stderr, "rivulet-solve: --merge needs --out\n");
        return 2;
    }
    // For each set-up and level: the best file, and the difficulty counts summed.
    struct Best {
        std::string text;
        // Starts below 0 so that even a solution file with score 0 replaces the empty entry.
        int score = -1, actions = 0;
        long end = 0;
        Difficulty d;
    };
    // The map's order is also the order of the printed rows: desktop before phone, then levels by
    // text, so "Level10" comes before "Level2".
    std::map<std::pair<int, std::string>, Best> best;
    for (const std::string& dir : a.merge) {
        std::error_code exists;
        // One of the two folders is enough, as a job may have run a single set-up. With neither,
        // this is only a warning and the other folders are still merged.
        if (!fs::is_directory(fs::path(dir) / folderOf(Setup::Desktop), exists) &&
            !fs::is_directory(fs::path(dir) / folderOf(Setup::Phone), exists))
            std::fprintf(stderr,
                         "rivulet-solve: --merge %s: no solver/ or solver-phone/ folder in it\n",
                         dir.c_str());
        for (Setup setup : {Setup::Desktop, Setup::Phone}) {
            std::error_code ec;
            // With the error code, a missing folder is simply an empty loop.
            for (const auto& entry : fs::directory_iterator(fs::path(dir) / folderOf(setup), ec)) {
                if (entry.path().extension() != ".txt") continue;
                const std::string text = readFile(entry.path());
                // The level is known by its file name alone, so files must keep the LEVEL.txt
                // names that main gives them.
                const std::string level = entry.path().stem().string();
                const std::string score = headerValue(text, "score");
                // Checked before the map is touched, so a file without a score creates no entry.
                if (score.empty()) {
                    std::fprintf(stderr, "rivulet-solve: %s: no \"# score N\" line, left out\n",
                                 entry.path().string().c_str());
                    continue;
                }
                Best candidate;
                candidate.text = text;
                candidate.score = std::atoi(score.c_str());
                candidate.actions = std::atoi(headerValue(text, "actions").c_str());
                candidate.end = std::atol(headerValue(text, "end frame").c_str());
                // A reference into the map: the entry is made on first sight, and the changes
                // below apply to it directly.
                Best& b = best[{static_cast<int>(setup), level}];
                std::istringstream d(headerValue(text, "difficulty"));
                Difficulty add;
                // The order of these six numbers must match the line written back further down:
                // sets, reach3 and reach4 for index 0, then the same for index 1.
                d >> add.sets[0] >> add.reach3[0] >> add.reach4[0] >> add.sets[1] >>
                    add.reach3[1] >> add.reach4[1];
                // Added for every scored file, whether or not its solution wins, because each job
                // contributes its own random sets.
                for (int k = 0; k < 2; ++k) {
                    b.d.sets[k] += add.sets[k];
                    b.d.reach3[k] += add.reach3[k];
                    b.d.reach4[k] += add.reach4[k];
                }
                // A higher score wins, then fewer actions, then an earlier end frame. With equal
                // scores, 3 actions beat 4 whatever the end frames are. On a full tie the file
                // read first stays.
                const bool wins = candidate.score > b.score ||
                                  (candidate.score == b.score &&
                                   (candidate.actions < b.actions ||
                                    (candidate.actions == b.actions && candidate.end < b.end)));
                if (wins) {
                    // The running sum lives in b, which the next line overwrites, so it is moved
                    // into the winner first. Without this, the counts of the files read so far
                    // would be lost.
                    candidate.d = b.d;
                    b = candidate;
                }
            }
        }
    }
    printHead();
    for (const auto& [key, b] : best) {
        const Setup setup = static_cast<Setup>(key.first);
        // The merged file states the summed difficulty counts.
        std::string text = b.text;
        // Only this line is exchanged, up to but not including its newline, or to the end of the
        // text if it is the last line. A file without such a line is written as it was.
        const size_t at = text.find("# difficulty ");
        if (at != std::string::npos) {
            const size_t end = text.find('\n', at);
            char line[200];
            std::snprintf(line, sizeof line, "# difficulty %d %d %d %d %d %d", b.d.sets[0],
                          b.d.reach3[0], b.d.reach4[0], b.d.sets[1], b.d.reach3[1], b.d.reach4[1]);
            text.replace(at, end == std::string::npos ? std::string::npos : end - at, line);
        }
        writeFile(fs::path(a.out) / folderOf(setup) / (key.second + ".txt"), text);
        printRow(key.second, setup, b.score, b.actions, b.d,
                 std::to_string(b.d.sets[0] + b.d.sets[1]) + " random sets, merged");
    }
    return best.empty() ? 1 : 0;
}

// Plays hand-written actions and prints the input file they make.
int runPlay(const Args& a) {
    // Args starts with both set-ups, so --setup desktop or --setup phone has to be given
    // explicitly here.
    if (a.levels.size() != 1 || a.setups.size() != 1) {
        std::fprintf(stderr, "rivulet-solve: --play needs one --level and --setup desktop|phone\n");
        return 2;
    }
    std::ifstream in(a.play);
    if (!in) {
        std::fprintf(stderr, "rivulet-solve: --play %s: cannot read it\n", a.play.c_str());
        return 2;
    }
    std::string text;
    int lineNumber = 0;
    // Each line is parsed alone first, so that an error can name the line it is on. The lines that
    // pass are collected in text.
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Cuts the comment, then the blanks at both ends: "  tap 0 @200  # late" becomes "tap 0
        // @200". Stripping the carriage return lets files with Windows line ends through. A line
        // with nothing left is skipped but still counted.
        line = line.substr(0, line.find('#'));
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty()) continue;
        ActionSet one;
        if (!parseActions(line, one)) {
            std::fprintf(stderr, "rivulet-solve: --play %s:%d: not an action: \"%s\"\n",
                         a.play.c_str(), lineNumber, line.c_str());
            return 2;
        }
        text += line + "\n";
    }
    // The lines already checked are parsed again as one text, which gives a single action set for
    // the whole attempt.
    ActionSet actions;
    parseActions(text, actions);
    RunSetup run;
    run.level = a.levels[0];
    run.setup = a.setups[0];
    run.assetDir = a.assets;
    run.seconds = kAttemptSeconds;
    EventLog log;
    // There is no script: all input comes from the action player, and log collects the events it
    // makes for printing below.
    const RunResult r = runLevel(run, nullptr, actionPlayer(actions), &log);
    if (!r.started) {
        std::fprintf(stderr, "rivulet-solve: %s: %s\n", run.level.c_str(), r.problems.c_str());
        return 2;
    }
    const std::string end =
        r.ended ? ", final at frame " + std::to_string(r.endFrame)
                : " (not final within " + std::to_string(static_cast<int>(run.seconds)) + " s)";
    // The summary goes to stderr so that stdout carries nothing but the input file and can be
    // redirected into one.
    std::fprintf(stderr, "%s %s: score %d%s, %zu events\n", run.level.c_str(), setupName(run.setup),
                 r.score, end.c_str(), log.events().size());
    // EventLog::text turns every line of this header into a comment, so the list of actions
    // travels with the events without being read as input.
    std::fputs(log.text("The actions of " + a.play + ", played on " + run.level + " (" +
                        setupName(run.setup) + ") by rivulet-solve --play.\n" + describe(actions))
                   .c_str(),
               stdout);
    return 0;
}

}  // namespace

// Parses the options and runs one mode. The exit code is 0 for success, 1 when the work ran but a
// result fell short, and 2 for bad usage or files that cannot be read or written.
int main(int argc, char** argv) {
    Args a;
    std::string error;
    if (!parseArgs(argc, argv, a, error)) {
        std::fprintf(stderr, "rivulet-solve: %s\n", error.c_str());
        return 2;
    }
    // These two come before the build list is read: merging works on solution files alone, and
    // runPlay leaves checking the level to runLevel. If both are given, merging is what runs.
    if (!a.merge.empty()) return runMerge(a);
    if (!a.play.empty()) return runPlay(a);
    const std::vector<std::string> shipped = shippedLevels(a.assets);
    if (shipped.empty()) {
        std::fprintf(stderr, "rivulet-solve: no levels in the build list of %s\n",
                     assetFolder(a.assets).c_str());
        return 2;
    }
    // --all overrides any --level names. --tricks without a level also means all shipped levels,
    // while the search needs to be told which ones.
    std::vector<std::string> levels = a.all || (a.tricks && a.levels.empty()) ? shipped : a.levels;
    // All names are checked before anything runs, so a misspelt last level does not show up only
    // after a long search of the others.
    for (const std::string& level : levels)
        if (buildIndexOf(a.assets, level) < 0) {
            std::fprintf(stderr, "rivulet-solve: --level %s: no such scene in the build list\n",
                         level.c_str());
            return 2;
        }
    if (levels.empty()) {
        std::fprintf(stderr, "rivulet-solve: say --level NAME or --all (see --help)\n");
        return 2;
    }
    const int jobs = a.jobs > 0 ? a.jobs : defaultJobs();

    if (a.batches > 0) {
        // Plain job lines: any batch runner can run them, on any number of machines.
        const int per = (a.count + a.batches - 1) / a.batches;
        for (const std::string& level : levels)
            for (int b = 0; b < a.batches; ++b) {
                // The share is rounded up, so the last batches take what is left: 1000 in 3 gives
                // 334, 334 and 332. With 5 in 4 the share is 2, the batches are 2, 2 and 1, and
                // the fourth would get -1 and is not printed. The counts add up to --count for
                // each level.
                const int n = std::min(per, a.count - b * per);
                if (n > 0)
                    std::printf("%s %llu %d\n", level.c_str(),
                                static_cast<unsigned long long>(a.seed + static_cast<uint64_t>(b)),
                                n);
            }
        return 0;
    }

    if (a.tricks) {
        const auto started = std::chrono::steady_clock::now();
        const auto outcomes = playTricks(levels, a.assets, a.quick, jobs, !a.quiet, a.out);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        int failed = 0, broken = 0;
        std::map<std::string, int> worst;
        for (const TrickOutcome& o : outcomes) {
            // A run that failed has no score to compare, so it stays out of the worst scores but
            // still makes the exit code 1.
            if (!o.ran) {
                ++broken;
                std::printf("FAILED TO RUN: %s %s %s\n", o.level.c_str(), setupName(o.setup),
                            o.trick.c_str());
                continue;
            }
            const std::string key = o.level + " " + setupName(o.setup);
            // A new key starts at 0, so a level whose gestures all score nothing is still listed
            // below.
            worst[key] = std::max(worst[key], o.score);
            // A score equal to the limit passes; only one above it counts as rewarded.
            if (o.score > kTrickScoreLimit) {
                ++failed;
                std::printf("REWARDED: %s %s: \"%s\" scores %d%s\n", o.level.c_str(),
                            setupName(o.setup), o.trick.c_str(), o.score,
                            o.ended ? " and ends the level" : "");
            }
        }
        for (const auto& [key, score] : worst)
            std::printf("%-16s best trick score %d\n", key.c_str(), score);
        std::printf("%zu trick runs (%zu gestures) in %.1f s on %d cores: %d above a score of %d\n",
                    outcomes.size(), trickSet(a.quick).size(), seconds, jobs, failed,
                    kTrickScoreLimit);
        return failed > 0 || broken > 0 ? 1 : 0;
    }

    printHead();
    const auto started = std::chrono::steady_clock::now();
    int unsolved = 0;
    for (const std::string& level : levels)
        for (Setup setup : a.setups) {
            SolveConfig config;
            config.level = level;
            config.setup = setup;
            config.assetDir = a.assets;
            config.seed = a.seed;
            config.count = a.count;
            config.jobs = jobs;
            config.progress = !a.quiet;
            const SolveReport r = solve(config);
            // A failed search counts as unsolved, but the remaining set-ups and levels still run.
            if (!r.ok) {
                std::fprintf(stderr, "rivulet-solve: %s %s: %s\n", level.c_str(), setupName(setup),
                             r.problem.empty() ? "no candidate ran" : r.problem.c_str());
                ++unsolved;
                continue;
            }
            std::string note;
            // A best score below 1 is no solution. Otherwise the replay has to give the same score
            // and reach the level-complete screen: a best of 5 replayed as 4 without the screen
            // gets the note " (replay: score 4, no level-complete screen)". Each case adds one to
            // unsolved, and the row is printed regardless.
            if (r.best.score < 1) {
                note = " (no solution found)";
                ++unsolved;
            } else if (r.replayScore != r.best.score || !r.replayScreen) {
                note = " (replay: score " + std::to_string(r.replayScore) +
                       (r.replayScreen ? "" : ", no level-complete screen") + ")";
                ++unsolved;
            }
            char timing[96];
            std::snprintf(timing, sizeof timing, "%d in %.1f s", r.candidates, r.seconds);
            printRow(level, setup, r.best.score, r.best.presses, r.difficulty, timing + note);
            // Written whatever its score (the file states it), so that merging jobs counts every
            // job's random sets.
            if (!a.out.empty()) {
                const fs::path file = fs::path(a.out) / folderOf(setup) / (level + ".txt");
                // A failed write ends the whole program at once, leaving the levels still to come
                // unsearched.
                if (!writeFile(file, r.file)) {
                    std::fprintf(stderr, "rivulet-solve: cannot write %s\n", file.string().c_str());
                    return 2;
                }
            }
        }
    std::printf("%.1f s in all on %d core%s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                jobs, jobs == 1 ? "" : "s");
    return unsolved > 0 ? 1 : 0;
}
