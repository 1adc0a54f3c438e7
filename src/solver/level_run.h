#pragma once
// One attempt at a level, played headless as fast as the machine allows: no window, no drawing,
// the fixed frame time of the headless front end, and the attempt stops as soon as its score is
// final. The results (score, end frame, saved files) are those of `rivulet --headless` with the
// same input.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/input_script.h"
#include "platform/base/math.h"

namespace rv {
class World;
}

namespace solver {

/// The two ways the game is set up: the desktop window and an upright phone.
enum class Setup { Desktop, Phone };
const char* setupName(Setup setup);
rv::Vec2 screenSize(Setup setup);

constexpr float kFrameTime = 1.0f / 60.0f;

struct RunSetup {
    std::string level;  // a scene of the build list, such as "Level3"
    Setup setup = Setup::Desktop;
    std::string assetDir;  // "" : where the game looks by itself
    std::string dataDir;   // "" : a fresh temporary folder, removed afterwards
    float seconds = 45.0f;
    /// Stop once the level's score is final (its end countdown ran out); false plays on until
    /// the level-complete screen opens or the time is up.
    bool stopAtEnd = true;
    uint64_t seed = 0x5EED;  // the world's random seed (the headless front end's default)
    /// Threads the water is simulated on (0: one a core). One by default: the solver already
    /// runs a candidate a core, and the results are the same on any number.
    int threads = 1;
};

struct RunResult {
    bool started = false;  // false: the session could not start (see problems)
    int score = 0;
    bool ended = false;     // the end countdown ran out and the score was final
    long endFrame = -1;     // the frame in which it did
    long screenFrame = -1;  // the frame in which the level-complete screen opened (if played on)
    long frames = 0;        // frames played
    int particles = 0;
    /// A digest of the state where the run stopped: ground points and water particles.
    uint64_t digest = 0;
    /// The saved files of the data folder where the run stopped: name, then contents.
    std::vector<std::pair<std::string, std::string>> saved;
    std::string problems;  // warnings and errors logged
};

/// Pointer events as the input files hold them: positions to a tenth of a pixel, so that a run
/// fed from here and a replay of the written file see the very same numbers.
class EventLog {
  public:
    void down(long frame, rv::Vec2 at) { add(rv::InputEvent::Kind::Down, frame, at); }
    void move(long frame, rv::Vec2 at) { add(rv::InputEvent::Kind::Move, frame, at); }
    void up(long frame, rv::Vec2 at) { add(rv::InputEvent::Kind::Up, frame, at); }
    const std::vector<rv::InputEvent>& events() const { return events_; }
    /// The events in the input-file format, after `header` (each of its lines made a comment).
    std::string text(const std::string& header) const;
    static rv::Vec2 rounded(rv::Vec2 at);

  private:
    void add(rv::InputEvent::Kind kind, long frame, rv::Vec2 at);
    std::vector<rv::InputEvent> events_;
};

/// Plays the attempt's input as it goes: called before every frame with the world as it is, it
/// adds that frame's events to the log (they are fed to the game at once).
using Player = std::function<void(rv::World& world, long frame, EventLog& log)>;

/// The build index of a scene of the build list ("Level3"), or -1.
int buildIndexOf(const std::string& assetDir, const std::string& level);
/// The shipped levels ("Level1"...), in build-list order.
std::vector<std::string> shippedLevels(const std::string& assetDir);
/// The asset folder the game would use.
std::string assetFolder(const std::string& requested = "");

/// Plays one attempt fed by `script` and/or `player`; `log`, if given, receives what the
/// player played.
RunResult runLevel(const RunSetup& setup, const rv::InputScript* script, const Player& player = {},
                   EventLog* log = nullptr);

}  // namespace solver
