#pragma once
// A burst of confetti: pieces thrown out from the object, pulled down by gravity, spinning and
// fading out. play() (or the method "Play") starts a burst; pieces of an earlier burst keep
// falling. Game time drives it, so a stopped game freezes it.
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/scene_drawable.h"
#include "platform/scene/component.h"

namespace rv {

class ParticleEffect : public Component, public SceneDrawable {
  public:
    ParticleEffect();

    /// Pieces a burst throws.
    int count = 80;
    /// Launch speed in world units per second, picked between these.
    float speedMin = 3.0f;
    float speedMax = 7.0f;
    /// Launch direction: the object's up axis, spread by up to this many degrees either side.
    float spreadDegrees = 40.0f;
    /// Downward pull in world units per second squared. Usually 5 to 10.
    float gravity = 9.8f;
    /// Velocity lost per second to the air, as a fraction. Usually 0.5 to 2.
    float drag = 1.2f;
    /// Seconds a piece lives.
    float lifetime = 2.5f;
    /// The last part of its life over which a piece fades out, in seconds.
    float fadeTime = 0.8f;
    /// Edge of a piece in world units.
    float size = 0.15f;
    /// Largest spin in degrees per second.
    float spinDegrees = 540.0f;
    /// Colours picked from at random for each piece (white when empty).
    std::vector<Color> colors;
    /// Starts a burst when the component first runs.
    bool playOnStart = false;
    /// Seed of the effect's own random sequence (the game's sequence is left alone).
    uint32_t seed = 1;

    void play();
    /// Pieces still alive.
    int aliveCount() const { return static_cast<int>(pieces_.size()); }

    struct Piece {
        Vec3 position;
        Vec3 velocity;
        float angle, spin, flutter, flutterSpeed;
        float age;
        Color color;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }
    /// Advances every piece by `dt` seconds (the frame does it with game time).
    void advance(float dt);

    bool drawVisible() const override { return isActiveAndEnabled() && !pieces_.empty(); }
    Vec3 drawPosition() const override;
    void draw(SceneDrawContext& context) override;

  protected:
    void onFirstFrame() override;
    void onFrame() override;

  private:
    float random01();
    std::vector<Piece> pieces_;
    uint32_t state_ = 0;
};

}  // namespace rv
