#pragma once
// Plays shipped levels headless the way a player would: a fresh save, the level's recorded
// solution or a test's own input, on desktop or on an upright phone with the phone set-up.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/options.h"
#include "platform/base/math.h"
#include "platform/scene/world.h"

namespace level_test {

struct Outcome {
    int score = 0;
    bool ended = false;   // the end countdown ran out and measuring began
    bool screen = false;  // the level-complete screen opened
    int particles = 0;    // water made by the level: the most it held at once
    float markSwell = 0;  // how far the meter's marks ended from their own scale
    float glassPush = 0;  // the glass's punch, and the furthest its scale was seen from its own
    float glassFurthest = 0;
    float glassSwell = 0;  // how far the glass's scale ended from its own
    // What of the ground was still in view when the level-complete screen opened: its control
    // points (drawn as quads), its collider links (what water lies on), its guide line.
    int groundPointsInView = 0;
    int colliderLinksInView = 0;
    int guideLineInView = 0;
    // The end state when the screen opened: the meter's x, its arrow's and the bucket's y,
    // and whether the confetti flew.
    long screenFrame = 0;
    float meterX = 0, arrowY = 0, bucketY = 0;
    bool confetti = false;
    std::string problems;  // warnings and errors logged
};

// Called before every frame of a play, after the recorded input of that frame is fed in.
using FrameHook = std::function<void(rv::World&, long frame)>;

/// The level names ("Level1", ...) of the build list, in its order.
std::vector<std::string> shippedLevels();
/// A level's recorded solution: the desktop one (1280x720), or the one for an upright phone
/// (390x844, phone set-up).
std::string solutionPath(const std::string& level, bool phone = false);
/// The score a recorded solution reaches, from its "# score N" line (-1 when it has none).
int expectedScore(const std::string& level, bool phone = false);
/// A level's build index by its name ("Level8"), -1 when the build list does not hold it.
int buildIndexOf(const std::string& level);

/// Whether a world point lies inside the main camera's view.
bool inView(rv::World& world, rv::Vec3 p);

/// Headless options that start `level` with a fresh save in `data`, on desktop or with the
/// phone set-up (an upright phone screen).
rv::Options levelOptions(const std::string& level, bool phone, const std::filesystem::path& data);

/// Plays `level` for at most `seconds` (stopping when the level-complete screen opens), with
/// its recorded solution (the phone's with the phone set-up) or none, calling `hook` before
/// every frame.
Outcome play(const std::string& level, bool withSolution, float seconds, bool phone = false,
             const FrameHook& hook = {});
/// The same with the input of `inputFile` ("" for none), the water on `threads` threads (0: one
/// a core).
Outcome playInput(const std::string& level, const std::string& inputFile, float seconds,
                  bool phone = false, const FrameHook& hook = {}, int threads = 0);

// Where a movable ground point is on screen (the first one that is not pinned), and the
// spline's points as they are, to see later whether anything moved them.
struct GroundProbe {
    rv::Vec2 screen{-1, -1};
    std::vector<rv::Vec3> points;
};

GroundProbe probeGround(rv::World& world);
/// Whether any drag handle is off its resting size.
bool anyHandleGrown(rv::World& world);

}  // namespace level_test
