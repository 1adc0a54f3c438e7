#pragma once
// What a player does in a level, in the level's own terms: drags of ground points toward world
// targets and taps on props, each at a frame and with a speed. The same actions give different
// pointer events on different screens; `ActionPlayer` turns them into events as the level runs,
// from where the camera shows things at that moment.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "solver/level_run.h"

namespace rv {
class Transform;
class World;
}  // namespace rv

namespace solver {

struct Action {
    enum class Kind { Drag, Tap } kind = Kind::Drag;
    /// Drag: the ground point's global index; Tap: the prop's index (see LevelShape::props).
    int target = 0;
    long frame = 60;  // the frame of the press
    /// Drag: where the point is led, from its original position (world units).
    rv::Vec2 offset{0, 0};
    int moveFrames = 30;  // frames the pointer takes to get there
    int holdFrames = 30;  // frames it stays there before the release
    long lastFrame() const { return frame + (kind == Kind::Tap ? 3 : moveFrames + holdFrames); }
};

using ActionSet = std::vector<Action>;

/// One line per action, for job results and reports ("drag 3 @120 +0.00,-4.20 30/30").
std::string describe(const ActionSet& actions);
/// The reverse of describe(); false on a line that does not fit.
bool parseActions(const std::string& text, ActionSet& actions);

/// What a level offers the player, read from its first frames.
struct LevelShape {
    std::vector<int> movablePoints;        // global indices of the ground points one may drag
    std::vector<rv::Vec2> originalPoints;  // every ground point, in global order (world)
    float reach = 7.0f;                    // how far a point may be led from its original place
    std::vector<rv::Vec2> props;           // tappable props (bubbles, pipe switches), world
    std::vector<std::string> propNames;
};

/// The tappable props of the world, in scene order.
std::vector<rv::Transform*> tappableProps(rv::World& world);
/// Plays a few frames of the level and reads its shape.
LevelShape probeLevel(const std::string& level, Setup setup, const std::string& assetDir,
                      std::string& problem);

/// Whether a screen position lies on the screen (a finger can press there).
bool onScreen(rv::World& world, rv::Vec2 s);
/// Where a world point is on the screen, from the main camera; false without one.
bool toScreen(rv::World& world, rv::Vec3 p, rv::Vec2& screen);
/// The screen position whose pointer ray meets the plane presses are read on (z = -1) at `p`.
bool planeToScreen(rv::World& world, rv::Vec2 p, rv::Vec2& screen);
/// Where the pointer ray at `screen` meets that plane.
bool screenToPlane(rv::World& world, rv::Vec2 screen, rv::Vec2& p);

/// Plays an action set as pointer events. A press that would land off the screen is left out
/// (a finger cannot press there), and a drag stops at the screen's edge.
Player actionPlayer(const ActionSet& actions);

/// Random action sets for a level, seeded.
class ActionSampler {
  public:
    ActionSampler(const LevelShape& shape, uint64_t seed) : shape_(shape), rng_(seed) {}
    ActionSet random(int count);
    /// A small change of one action of the set (its target, timing or speed).
    ActionSet mutate(const ActionSet& actions);

  private:
    Action randomAction(long earliest);
    void respace(ActionSet& actions);
    const LevelShape& shape_;
    std::mt19937_64 rng_;
};

}  // namespace solver
