/*
 * Looks for a high-scoring set of few actions on a level and writes it out as a replayable input
 * file. solve probes the level in a child process, plays random sets of one and two actions,
 * spends the rest of its budget on variations of the best few, then replays the finished file.
 * Results cross from child to parent as plain text, so runCandidate and readCandidate, like the
 * two halves of the probe, must agree on the order of fields. Actions are drawn in the parent,
 * before each batch is forked.
 */
#include "solver/search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include <unistd.h>

#include "solver/pool.h"

namespace solver {

namespace {

// Runs in the child and packs the run as one line of score, end frame and presses ("3 812 2"),
// with the event log below it. A run that never ended scores 0 whatever it had reached; one that
// did not start gives empty text.
std::string runCandidate(const std::string& level, Setup setup, const std::string& assetDir,
                         const ActionSet& actions) {
    RunSetup run;
    run.level = level;
    run.setup = setup;
    run.assetDir = assetDir;
    run.seconds = kAttemptSeconds;
    EventLog log;
    const RunResult r = runLevel(run, nullptr, actionPlayer(actions), &log);
    if (!r.started) return "";
    int presses = 0;
    for (const rv::InputEvent& e : log.events())
        presses += e.kind == rv::InputEvent::Kind::Down;
    std::ostringstream out;
    out << (r.ended ? r.score : 0) << " " << r.endFrame << " " << presses << "\n" << log.text("");
    return out.str();
}

// Sets ran last, so text that is missing, empty or unreadable leaves the candidate marked as
// failed, and better ranks it below those that ran.
void readCandidate(const std::optional<std::string>& text, Candidate& c) {
    c.ran = false;
    if (!text || text->empty()) return;
    std::istringstream in(*text);
    if (!(in >> c.score >> c.endFrame >> c.presses)) return;
    // Takes the line break after the numbers, so that tellg points at the first character of the
    // event log.
    std::string rest;
    std::getline(in, rest);
    c.events = text->substr(static_cast<size_t>(in.tellg()));
    c.ran = true;
}

double share(int n, int of) {
    return of > 0 ? 100.0 * n / of : 0.0;
}

}  // namespace

void evaluate(const std::string& level, Setup setup, const std::string& assetDir,
              std::vector<Candidate>& candidates, int jobs,
              const std::function<void(int, int)>& progress) {
    const auto results = runInChildren(
        static_cast<int>(candidates.size()), jobs,
        [&](int i) {
            return runCandidate(level, setup, assetDir, candidates[static_cast<size_t>(i)].actions);
        },
        progress);
    for (size_t i = 0; i < candidates.size(); ++i)
        readCandidate(results[i], candidates[i]);
}

// Serves as the order for stable_sort. Candidates at 0 points tie whatever their presses and end
// frames, so they keep the order they had. At an equal score above 0, one action beats two even if
// it ends later.
bool better(const Candidate& a, const Candidate& b) {
    if (a.ran != b.ran) return a.ran;
    if (a.score != b.score) return a.score > b.score;
    if (a.score == 0) return false;
    if (a.presses != b.presses) return a.presses < b.presses;
    return a.endFrame < b.endFrame;
}

std::string Difficulty::text() const {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer,
                  "1 action: %.1f%% reach 3, %.1f%% reach 4 (of %d); 2 actions: %.1f%% reach 3, "
                  "%.1f%% reach 4 (of %d)",
                  share(reach3[0], sets[0]), share(reach4[0], sets[0]), sets[0],
                  share(reach3[1], sets[1]), share(reach4[1], sets[1]), sets[1]);
    return buffer;
}

SolveReport solve(const SolveConfig& config) {
    SolveReport report;
    const auto started = std::chrono::steady_clock::now();
    // The level's shape comes from a child as well: the parent never starts a session, so every
    // child begins as a fresh program would.
    const auto probed = runInChildren(1, 1, [&](int) {
        std::string problem;
        const LevelShape s = probeLevel(config.level, config.setup, config.assetDir, problem);
        std::ostringstream out;
        // Status and problem text come first, the numbers after a line holding only @. The counts
        // lead the numbers, so the parent can size its vectors before filling them.
        out << (problem.empty() ? "ok" : "problem") << "\n" << problem << "\n@\n";
        out << s.reach << " " << s.originalPoints.size() << " " << s.movablePoints.size() << " "
            << s.props.size() << "\n";
        for (rv::Vec2 p : s.originalPoints)
            out << p.x << " " << p.y << "\n";
        for (int i : s.movablePoints)
            out << i << "\n";
        for (rv::Vec2 p : s.props)
            out << p.x << " " << p.y << "\n";
        return out.str();
    });
    if (!probed[0]) {
        report.problem = config.level + ": the probe of the level failed";
        return report;
    }
    {
        const std::string& text = *probed[0];
        const size_t at = text.find("\n@\n");
        if (text.rfind("ok", 0) != 0 || at == std::string::npos) {
            report.problem = text.substr(text.find('\n') + 1, at);
            while (!report.problem.empty() && report.problem.back() == '\n')
                report.problem.pop_back();
            return report;
        }
        std::istringstream in(text.substr(at + 3));
        size_t points = 0, movable = 0, props = 0;
        in >> report.shape.reach >> points >> movable >> props;
        report.shape.originalPoints.resize(points);
        for (rv::Vec2& p : report.shape.originalPoints)
            in >> p.x >> p.y;
        report.shape.movablePoints.resize(movable);
        for (int& i : report.shape.movablePoints)
            in >> i;
        report.shape.props.resize(props);
        for (rv::Vec2& p : report.shape.props)
            in >> p.x >> p.y;
    }
    const LevelShape& shape = report.shape;
    if (shape.movablePoints.empty() && shape.props.empty()) {
        report.problem = config.level + ": nothing in the level to drag or tap";
        return report;
    }

    ActionSampler sampler(shape, config.seed);
    const int count = std::max(config.count, 3);
    // Two fifths of the budget each for single actions and pairs, the rest for refinement: 1000
    // gives 400, 400 and 200. The floor of 3 above leaves at least one for each part, and the
    // three still add up to count.
    const int ones = std::max(1, count * 2 / 5);
    const int twos = std::max(1, count * 2 / 5);
    const int refine = std::max(1, count - ones - twos);
    int done = 0;
    Candidate best;
    const bool terminal = isatty(fileno(stderr));
    double shown = -1;
    // n counts within the current batch and done holds the batches before it. best changes only
    // between batches, so the line shows the best of the earlier ones. shown starts at -1 to let
    // the first call through, and the last candidate is reported whatever the time.
    auto progress = [&](int n, int) {
        if (!config.progress) return;
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // A line a second at most (on a terminal, four times a second, rewritten in place).
        if (t - shown < (terminal ? 0.25 : 1.0) && done + n < count) return;
        shown = t;
        std::fprintf(stderr, "%s%s %s: %d/%d candidates, best score %d (%d action%s), %.1f s   ",
                     terminal ? "\r" : "", config.level.c_str(), setupName(config.setup), done + n,
                     count, best.score, best.presses, best.presses == 1 ? "" : "s", t);
        if (!terminal) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    };

    // Random sets of one and of two actions: the difficulty figure, and the seeds of the search.
    std::vector<Candidate> pool(static_cast<size_t>(ones + twos));
    for (int i = 0; i < ones + twos; ++i)
        pool[static_cast<size_t>(i)].actions = sampler.random(i < ones ? 1 : 2);
    evaluate(config.level, config.setup, config.assetDir, pool, config.jobs, progress);
    done += ones + twos;
    // Must come before the sort: the index tells a single action (i < ones) from a pair. A failed
    // run still counts as a set played, so it lowers the percentages.
    for (int i = 0; i < ones + twos; ++i) {
        const Candidate& c = pool[static_cast<size_t>(i)];
        const int k = i < ones ? 0 : 1;
        ++report.difficulty.sets[k];
        report.difficulty.reach3[k] += c.ran && c.score >= 3;
        report.difficulty.reach4[k] += c.ran && c.score >= 4;
    }
    std::stable_sort(pool.begin(), pool.end(), better);
    if (!pool.empty()) best = pool.front();

    // Then rounds of small changes to the best few, and the best with one action left out.
    int left = refine;
    // Rounds are sized to the number of jobs, so that the next one can soon build on what this one
    // found.
    const int round = std::max(1, config.jobs);
    while (left > 0) {
        std::vector<Candidate> next;
        const size_t elites = std::min<size_t>(4, pool.size());
        // left equals refine only in the first round, so the shortened copies are tried once. A
        // best of two actions gives two candidates of one action each, if the budget allows.
        if (best.actions.size() > 1 && left == refine)
            for (size_t drop = 0; drop < best.actions.size() && (int)next.size() < left; ++drop) {
                Candidate c;
                c.actions = best.actions;
                c.actions.erase(c.actions.begin() + static_cast<long>(drop));
                next.push_back(c);
            }
        while (static_cast<int>(next.size()) < std::min(round, left) && elites > 0) {
            Candidate c;
            // Goes round the top four: with two shortened copies already in next, the first
            // changed copy comes from pool[2], then pool[3], then pool[0].
            c.actions = sampler.mutate(pool[next.size() % elites].actions);
            next.push_back(c);
        }
        if (next.empty()) break;
        evaluate(config.level, config.setup, config.assetDir, next, config.jobs, progress);
        done += static_cast<int>(next.size());
        left -= static_cast<int>(next.size());
        pool.insert(pool.end(), next.begin(), next.end());
        // Earlier candidates stand first on a tie, so a newcomer must be strictly better to take
        // their place. As the old ones stay in the pool, best never gets worse.
        std::stable_sort(pool.begin(), pool.end(), better);
        pool.resize(std::min<size_t>(pool.size(), 16));
        best = pool.front();
    }
    report.candidates = done;
    report.best = best;
    // Says only that the best candidate ran; its score may still be 0.
    report.ok = best.ran;
    if (config.progress && terminal) std::fprintf(stderr, "\n");

    // The best solution as a file, replayed the way the level tests play it.
    const rv::Vec2 size = screenSize(config.setup);
    std::ostringstream header;
    header << "A solution of " << config.level << " found by rivulet-solve (seed " << config.seed
           << ", " << done << " candidates), " << setupName(config.setup) << " " << size.x << "x"
           << size.y << (config.setup == Setup::Phone ? " with mobileBuild=true" : "") << ".\n"
           << "score " << best.score << "\n"
           << "actions " << best.presses << "\n"
           << "end frame " << best.endFrame << "\n";
    std::istringstream plan(describe(best.actions));
    for (std::string line; std::getline(plan, line);)
        header << "  " << line << "\n";
    header << "difficulty " << report.difficulty.sets[0] << " " << report.difficulty.reach3[0]
           << " " << report.difficulty.reach4[0] << " " << report.difficulty.sets[1] << " "
           << report.difficulty.reach3[1] << " " << report.difficulty.reach4[1] << "\n";
    std::string events = best.events;
    report.file = header.str();
    {
        // Header lines become # lines and the events stay as logged; the replay below parses this
        // very text.
        std::ostringstream file;
        std::istringstream lines(report.file);
        for (std::string line; std::getline(lines, line);)
            file << "# " << line << "\n";
        file << events;
        report.file = file.str();
    }
    // Unlike the runs of the search, this one takes its input from the parsed file, keeps the
    // default length and goes on past the end, which gives the level-complete screen time to open.
    const auto replay = runInChildren(1, 1, [&](int) {
        std::string error;
        const auto script = rv::InputScript::parse(report.file, error);
        if (!script) return std::string("parse ") + error;
        RunSetup run;
        run.level = config.level;
        run.setup = config.setup;
        run.assetDir = config.assetDir;
        run.stopAtEnd = false;
        const RunResult r = runLevel(run, &*script);
        return std::to_string(r.score) + " " + (r.screenFrame > 0 ? "1" : "0");
    });
    if (replay[0]) {
        std::istringstream in(*replay[0]);
        int screen = 0;
        if (in >> report.replayScore >> screen) report.replayScreen = screen == 1;
    }
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace solver
