/*
 * Plays one attempt at a level in a headless session and gathers what came of it. runLevel turns
 * the level name into an index in the build list, starts the session, and for each frame feeds
 * input from a script, a player callback or both before stepping the world. What the player adds
 * goes through an EventLog, which rounds positions as they come in, so that the live run and the
 * written text agree. Score, digest and saved files are read while the session still exists; the
 * logged problems are collected after it has ended.
 */
#include "solver/level_run.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/game_types.h"
#include "goal/goal_end_trigger.h"
#include "goal/goal_score.h"
#include "ground/touch_control.h"
#include "levelflow/level_complete_ui.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace solver {

namespace fs = std::filesystem;

const char* setupName(Setup setup) {
    return setup == Setup::Phone ? "phone" : "desktop";
}

rv::Vec2 screenSize(Setup setup) {
    return setup == Setup::Phone ? rv::Vec2(390, 844) : rv::Vec2(1280, 720);
}

rv::Vec2 EventLog::rounded(rv::Vec2 at) {
    // Through the text the file will hold, so that a replay parses back the same floats.
    char buffer[64];
    // For example, (100.26, 50) becomes "100.3 50.0" and is read back as the floats nearest to
    // 100.3 and 50.
    std::snprintf(buffer, sizeof buffer, "%.1f %.1f", static_cast<double>(at.x),
                  static_cast<double>(at.y));
    // The first strtof stops at the space and leaves end there; the second skips that space and
    // reads y.
    char* end = nullptr;
    const float x = std::strtof(buffer, &end);
    const float y = std::strtof(end, nullptr);
    return {x, y};
}

void EventLog::add(rv::InputEvent::Kind kind, long frame, rv::Vec2 at) {
    rv::InputEvent e;
    e.kind = kind;
    e.frame = frame;
    // Rounded on entry, not when written, because runLevel feeds the stored event straight to the
    // game.
    e.position = rounded(at);
    events_.push_back(e);
}

// Gives one line per event, such as "120 down 195.0 422.0", in the order the events were added. An
// empty header adds no comment lines, and a newline at its end adds no blank one.
std::string EventLog::text(const std::string& header) const {
    std::ostringstream out;
    std::istringstream lines(header);
    std::string line;
    while (std::getline(lines, line))
        out << "# " << line << "\n";
    for (const rv::InputEvent& e : events_) {
        const char* kind = e.kind == rv::InputEvent::Kind::Down ? "down"
                           : e.kind == rv::InputEvent::Kind::Up ? "up"
                                                                : "move";
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%ld %s %.1f %.1f\n", e.frame, kind,
                      static_cast<double>(e.position.x), static_cast<double>(e.position.y));
        out << buffer;
    }
    return out.str();
}

std::string assetFolder(const std::string& requested) {
    return rv::Session::findAssetFolder(requested);
}

namespace {

// Returns the scene paths in file order, so that a position in the vector is the build index. A
// missing or malformed build.json gives an empty list.
std::vector<std::string> buildList(const std::string& assetDir) {
    std::vector<std::string> paths;
    std::ifstream in(fs::path(assetFolder(assetDir)) / "build.json");
    // The last argument turns exceptions off: a failed parse gives a discarded value, which is not
    // an object and so is caught by the next check.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) return paths;
    // An entry that is not a string still takes its place, as "", so the scenes after it keep
    // their indices.
    for (const auto& scene : list["scenes"])
        paths.push_back(scene.is_string() ? scene.get<std::string>() : "");
    return paths;
}

// Xors each byte in and then multiplies, as FNV-1a does. The state carries on in h across calls,
// so the order of the data matters as well as its content.
void hashBytes(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
}

// Hashes the raw bytes of the coordinates, so a difference in a single bit changes the digest. It
// also depends on the order in which objects and points are visited.
uint64_t stateDigest(rv::World& world) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (TouchControl* touch : world.findAll<TouchControl>(true))
        for (rv::Spline* spline : touch->allSplines)
            for (int i = 0; i < spline->pointCount(); ++i) {
                const rv::Vec3 p = spline->getPointPosition(i);
                hashBytes(h, &p, sizeof p);
            }
    for (rv::FluidSolver* fluid : world.findAll<rv::FluidSolver>(true))
        for (const rv::Vec2& p : fluid->positions())
            hashBytes(h, &p, sizeof p);
    return h;
}

// Reads only the regular files directly in the folder. With the error code, a folder that cannot
// be opened gives an empty list and no exception.
std::vector<std::pair<std::string, std::string>> savedFiles(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        files.emplace_back(entry.path().filename().string(), ss.str());
    }
    // Directory order is unspecified; sorting by name makes the lists of two runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// The process id keeps processes apart and the atomic counter keeps runs within one process apart,
// on several threads too. Only the path is made here, not the folder.
fs::path freshDataDir() {
    static std::atomic<int> counter{0};
    return fs::temp_directory_path() /
           ("rivulet-solve-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
}

}  // namespace

int buildIndexOf(const std::string& assetDir, const std::string& level) {
    const std::vector<std::string> paths = buildList(assetDir);
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == "Scenes/" + level) return static_cast<int>(i);
    return -1;
}

// The rfind at position 0 is a prefix test, and substr(7) drops "Scenes/": "Scenes/Level3" gives
// "Level3".
std::vector<std::string> shippedLevels(const std::string& assetDir) {
    std::vector<std::string> names;
    for (const std::string& path : buildList(assetDir))
        if (path.rfind("Scenes/Level", 0) == 0) names.push_back(path.substr(7));
    return names;
}

RunResult runLevel(const RunSetup& setup, const rv::InputScript* script, const Player& player,
                   EventLog* log) {
    RunResult out;
    Game::RegisterTypes(rv::TypeRegistry::global());
    rv::Log::setEcho(false);
    // Cleared so that the problems collected at the end are not those of an earlier run.
    rv::Log::clear();
    const int index = buildIndexOf(setup.assetDir, setup.level);
    if (index < 0) {
        out.problems = "no scene \"Scenes/" + setup.level + "\" in the build list of " +
                       assetFolder(setup.assetDir) + "\n";
        return out;
    }
    rv::Options options;
    options.headless = true;
    options.assetDir = setup.assetDir;
    options.start = index;
    options.seed = setup.seed;
    options.threads = setup.threads;
    const rv::Vec2 size = screenSize(setup.setup);
    options.width = static_cast<int>(size.x);
    options.height = static_cast<int>(size.y);
    if (setup.setup == Setup::Phone)
        options.overrides.push_back({"Settings/GameSettings", "mobileBuild", "true"});
    const bool ownData = setup.dataDir.empty();
    const fs::path data = ownData ? freshDataDir() : fs::path(setup.dataDir);
    // Process ids get reused, so a folder left under this name could bring old saves into the run.
    // A folder named by the caller is neither emptied nor removed.
    if (ownData) fs::remove_all(data);
    options.dataDir = data.string();

    EventLog ownLog;
    EventLog& events = log ? *log : ownLog;
    {
        // The block ends the session before the log lines are collected and the temporary folder
        // is removed.
        rv::Session session;
        std::string error;
        if (!session.start(options, error)) {
            out.problems = error + "\n";
            if (ownData) fs::remove_all(data);
            return out;
        }
        out.started = true;
        rv::World& world = session.world();
        rv::Input& input = world.input();
        // Adding a half rounds to the nearest frame where the cast alone would cut off: 45 s gives
        // 2700.
        const long frames = static_cast<long>(setup.seconds * 60.0f + 0.5f);
        // A weak handle: a retry (a tap on its button, the R key) reloads the level and its goal.
        rv::Ref<GoalEndTrigger> end;
        for (long f = 1; f <= frames; ++f) {
            if (script) script->apply(f, input);
            if (player) {
                // The log may already hold events from earlier frames or from the caller, so only
                // those added from here on are fed.
                const size_t before = events.events().size();
                player(world, f, events);
                for (size_t i = before; i < events.events().size(); ++i) {
                    const rv::InputEvent& e = events.events()[i];
                    if (e.kind == rv::InputEvent::Kind::Down) input.pointerPress(e.position);
                    if (e.kind == rv::InputEvent::Kind::Move) input.pointerMove(e.position);
                    if (e.kind == rv::InputEvent::Kind::Up) input.pointerRelease(e.position);
                }
            }
            session.step(kFrameTime);
            out.frames = f;
            if (!end) end.reset(world.findFirst<GoalEndTrigger>());
            // The check on endFrame keeps the first end when the run plays on, even if a retry
            // brings a second one.
            if (end && end->ended() && out.endFrame < 0) {
                out.ended = true;
                out.endFrame = f;
                if (setup.stopAtEnd) break;
            }
            if (!setup.stopAtEnd) {
                LevelCompleteUI* screen = world.findFirst<LevelCompleteUI>(true);
                if (screen && screen->shown()) {
                    out.screenFrame = f;
                    break;
                }
            }
        }
        // Read after the loop from whatever the world holds then; without a goal the score stays
        // 0.
        if (GoalScore* goal = world.findFirst<GoalScore>()) out.score = goal->score;
        if (rv::FluidSolver* fluid = world.findFirst<rv::FluidSolver>())
            out.particles = fluid->activeCount();
        out.digest = stateDigest(world);
        // Must come before the temporary folder is removed below.
        out.saved = savedFiles(data);
    }
    for (const auto& line : rv::Log::lines())
        if (line.level != rv::LogLevel::Info) out.problems += line.text + "\n";
    if (ownData) fs::remove_all(data);
    return out;
}

}  // namespace solver
