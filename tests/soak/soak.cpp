// rivulet-soak: plays every level of the build list with random pointer input (seeded) for a
// long time, the way a restless player would, and fails on what such play must never bring:
// a warning in the log, a NaN or infinity in the water or a moving body, or memory that grows
// while a level is played and loaded again. Built with the sanitizers (`make soak`), any report
// of theirs stops it too.
//
//   rivulet-soak [--frames N] [--seed S] [--level NAME]... [--expect TEXT]... [--reload N]
//   [--growth BYTES]
//
// Exit code 0 when every level held, 1 on a finding, 2 on a bad command line or set-up.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/app/options.h"
#include "platform/app/session.h"
#include "platform/base/log.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "support/build_list.h"

#if defined(__SANITIZE_ADDRESS__)
#define RIVULET_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIVULET_SOAK_ASAN 1
#endif
#endif

#ifdef RIVULET_SOAK_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
namespace fs = std::filesystem;

struct Settings {
    long frames = 20000;
    uint64_t seed = 1;
    std::vector<std::string> levels;    // empty: every level of the build list
    std::vector<std::string> expected;  // warnings containing one of these are not findings
    long reload = 2000;                 // frames between reloads of the level
    long growth = 256 * 1024;           // bytes a level may gain over its second half
};

// Bytes of heap in use: the sanitizer's count under AddressSanitizer (it replaces malloc),
// the C library's otherwise.
long heapInUse() {
#ifdef RIVULET_SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--frames") {
            s.frames = std::strtol(value, &end, 10);
            if (*end || s.frames < 2) return false;
        } else if (arg == "--seed") {
            s.seed = std::strtoull(value, &end, 10);
            if (*end) return false;
        } else if (arg == "--reload") {
            s.reload = std::strtol(value, &end, 10);
            if (*end || s.reload < 1) return false;
        } else if (arg == "--growth") {
            s.growth = std::strtol(value, &end, 10);
            if (*end || s.growth < 0) return false;
        } else if (arg == "--level") {
            s.levels.push_back(value);
        } else if (arg == "--expect") {
            s.expected.push_back(value);
        } else {
            return false;
        }
    }
    return true;
}

// A restless finger: presses somewhere, wanders, lets go, taps now and then.
class RandomPointer {
  public:
    RandomPointer(uint64_t seed, rv::Vec2 screen) : random_(seed), screen_(screen) {}

    void feed(rv::Input& input) {
        if (!held_) {
            if (chance(1.0 / 20)) {
                position_ = {uniform(0, screen_.x), uniform(0, screen_.y)};
                input.pointerPress(position_);
                held_ = true;
            }
            return;
        }
        if (chance(1.0 / 50)) {
            input.pointerRelease(position_);
            held_ = false;
            return;
        }
        // Mostly small steps, sometimes a fling across the screen.
        const float reach = chance(1.0 / 40) ? 400.0f : 25.0f;
        position_.x = std::clamp(position_.x + uniform(-reach, reach), -20.0f, screen_.x + 20);
        position_.y = std::clamp(position_.y + uniform(-reach, reach), -20.0f, screen_.y + 20);
        input.pointerMove(position_);
    }

    void release(rv::Input& input) {
        if (held_) input.pointerRelease(position_);
        held_ = false;
    }

  private:
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }

    std::mt19937_64 random_;
    rv::Vec2 screen_;
    rv::Vec2 position_{0, 0};
    bool held_ = false;
};

bool finite(rv::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool finite(rv::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a frame of play may not leave behind; "" when nothing.
std::string simulationFault(rv::World& world) {
    for (rv::FluidSolver* solver : world.findAll<rv::FluidSolver>()) {
        for (rv::Vec2 p : solver->positions())
            if (!finite(p)) return "a water particle's position is not finite";
        for (rv::Vec2 v : solver->velocities())
            if (!finite(v)) return "a water particle's velocity is not finite";
    }
    for (rv::Rigidbody* body : world.findAll<rv::Rigidbody>())
        if (!finite(body->transform().position()) || !finite(body->velocity()))
            return "body '" + body->transform().object().name() + "' is not finite";
    return "";
}

class Soak {
  public:
    explicit Soak(const Settings& s) : s_(s) {}

    int run() {
        const std::vector<std::string> paths = rv::test::shippedScenes();
        std::vector<int> levels;
        for (size_t i = 0; i < paths.size(); ++i) {
            const bool isLevel = paths[i].rfind("Scenes/Level", 0) == 0;
            const std::string name = isLevel ? paths[i].substr(7) : "";
            if (isLevel && (s_.levels.empty() || wanted(name))) levels.push_back(int(i));
        }
        if (levels.empty()) {
            std::fprintf(stderr, "soak: no level to play\n");
            return 2;
        }
        if (!start(levels.front())) return 2;
        // Every scene once, so that what the assets keep of each file is read before any
        // measure: random play may finish a level and open the next one or the map.
        for (size_t i = 0; i < paths.size(); ++i)
            load(int(i), paths[i]);
        for (int index : levels)
            playLevel(index, paths[index].substr(7));
        std::printf("soak: %zu level(s), %ld frames each, seed %llu: %d finding(s)\n",
                    levels.size(), s_.frames, static_cast<unsigned long long>(s_.seed), findings_);
        std::error_code ec;
        fs::remove_all(data_, ec);
        return findings_ ? 1 : 0;
    }

  private:
    bool wanted(const std::string& name) const {
        for (const std::string& l : s_.levels)
            if (l == name) return true;
        return false;
    }

    bool start(int index) {
        Game::RegisterTypes(rv::TypeRegistry::global());
        rv::Log::setEcho(false);
        data_ = fs::temp_directory_path() / ("rivulet-soak-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        rv::Options options;
        options.headless = true;
        options.assetDir = RIVULET_SOURCE_ASSETS;
        options.dataDir = data_.string();
        options.start = index;
        options.seed = s_.seed;
        std::string error;
        if (!session_.start(options, error)) {
            std::fprintf(stderr, "soak: cannot start: %s\n", error.c_str());
            return false;
        }
        return true;
    }

    void finding(const std::string& level, long frame, const std::string& what) {
        ++findings_;
        std::fprintf(stderr, "soak: %s, frame %ld: %s\n", level.c_str(), frame, what.c_str());
    }

    // The warnings logged since the last look, less the expected ones.
    void readLog(const std::string& level, long frame) {
        for (const rv::LogLine& line : rv::Log::lines()) {
            if (line.level != rv::LogLevel::Warning) continue;
            bool expected = false;
            for (const std::string& e : s_.expected)
                expected = expected || line.text.find(e) != std::string::npos;
            if (!expected) finding(level, frame, "warning: " + line.text);
        }
        rv::Log::clear();
    }

    void step(const std::string& level, long frame) {
        session_.step(1.0f / 60.0f);
        readLog(level, frame);
    }

    // Loads the level anew and runs its first frame; the heap in use then.
    long load(int index, const std::string& level) {
        if (!session_.world().scenes().loadNow(index)) finding(level, 0, "the level did not load");
        step(level, 0);
        return heapInUse();
    }

    // Plays the level, loading it again every s_.reload frames as a player retrying would. The
    // first half fills what is made once (pools, grids, sounds first played, the level map), so
    // from the reload at half-time on the heap may end at most s_.growth above where it was:
    // that leaves room for the stores kept to a bound (the analytics outbox's 256 records, about
    // 95 kB when full) and catches a leak of more than a few bytes a frame.
    void playLevel(int index, const std::string& level) {
        rv::World& world = session_.world();
        RandomPointer pointer(s_.seed * 1000003u + uint64_t(index), world.input().screenSize());
        load(index, level);
        bool faulted = false;
        long baseline = -1, last = 0;
        for (long f = 1; f <= s_.frames; ++f) {
            pointer.feed(world.input());
            step(level, f);
            if (!faulted && f % 10 == 0) {
                const std::string fault = simulationFault(world);
                if (!fault.empty()) finding(level, f, fault);
                faulted = !fault.empty();  // once a level: a NaN stays
            }
            if (f % s_.reload != 0 && f != s_.frames) continue;
            pointer.release(world.input());
            const long heap = load(index, level);
            if (baseline < 0 && f >= s_.frames / 2) baseline = heap;
            last = heap;
        }
        std::printf("soak: %s: heap %ld bytes at half-time, %+ld at the end\n", level.c_str(),
                    baseline, last - baseline);
        if (last - baseline > s_.growth)
            finding(level, s_.frames,
                    "memory grew by " + std::to_string(last - baseline) + " bytes (more than " +
                        std::to_string(s_.growth) + ")");
    }

    const Settings s_;
    rv::Session session_;
    fs::path data_;
    int findings_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: rivulet-soak [--frames N] [--seed S] [--level NAME]... "
                     "[--expect TEXT]... [--reload N] [--growth BYTES]\n");
        return 2;
    }
    return Soak(settings).run();
}
