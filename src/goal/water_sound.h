#pragma once
// What the water sounds like, worked out after each fluid step from the solver's own state: the
// pour's loop is as loud as the water coming out of the emitters and moving, and a splash plays
// when a burst of falling water lands on something solid.
#include <cstdint>
#include <vector>

#include "platform/fluid/fluid_contact.h"

namespace rv {
class FluidSolver;
class World;
}  // namespace rv

class WaterSound {
  public:
    /// Particles a second coming out of the emitters that make the pour's flow part full.
    static constexpr float kFullFlow = 150.0f;
    /// Particles moving at once in the main camera's view that make the pour's motion part full.
    static constexpr float kFullMotion = 400.0f;
    /// Metres per second above which a particle counts as moving.
    static constexpr float kMovingSpeed = 1.0f;
    /// Metres per second a particle must have been falling at to splash when it lands.
    static constexpr float kLandingSpeed = 1.5f;
    /// Particles landing in one step that can make a splash.
    static constexpr int kSplashParticles = 4;
    /// Seconds between two splashes at least.
    static constexpr float kSplashGap = 0.3f;

    /// One fluid step of `dt` seconds is over: `contacts` are its particles near colliders.
    void step(rv::World& world, const rv::FluidSolver& solver, const rv::FluidContacts& contacts,
              float dt);
    /// The water is gone (its scene ends): the pour fades out.
    void stop(rv::World& world);

    /// The pour loop's gain now (0 to 1).
    float pourGain() const { return _gain; }

  private:
    // Per solver particle: the step it was last seen in use and last seen touching something
    // solid, and its speed at the end of the last step.
    std::vector<uint32_t> _seen;
    std::vector<uint32_t> _touching;
    std::vector<float> _speed;
    uint32_t _step = 1;
    float _gain = 0;
    bool _pouring = false;
    // Particles landing per step, on average over the last half second or so.
    float _landingRate = 0;
    float _sinceSplash = 1e9f;
};
