#include "goal/water_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/fluid/fluid_collider_world.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {
// Seconds the pour's gain takes to follow the water (about two thirds of the way).
constexpr float kGainLag = 0.15f;
// The loop starts above the first gain and ends below the second, so it does not flicker.
constexpr float kStartGain = 0.05f;
constexpr float kEndGain = 0.02f;
// Contacts closer than this (world units) are water touching the collider.
constexpr float kTouching = 0.02f;
}  // namespace

void WaterSound::step(rv::World& world, const rv::FluidSolver& solver,
                      const rv::FluidContacts& contacts, float dt) {
    const size_t slots = solver.positions().size();
    if (_seen.size() < slots) {
        _seen.resize(slots, 0);
        _touching.resize(slots, 0);
        _speed.resize(slots, 0.0f);
    }
    const uint32_t previous = _step++;
    const auto velocities = solver.velocities();

    // Water landing: particles touching something solid now that were not a step ago, and were
    // falling fast then.
    rv::FluidColliderWorld& colliders = rv::FluidColliderWorld::of(world);
    const int colliderCount = static_cast<int>(colliders.states().size());
    int landed = 0;
    for (const rv::FluidContact& c : contacts) {
        if (!(c.distance < kTouching) || c.bodyA < 0 || c.bodyA >= static_cast<int>(slots))
            continue;
        if (c.bodyB < 0 || c.bodyB >= colliderCount || !colliders.state(c.bodyB).blocks) continue;
        const auto p = static_cast<size_t>(c.bodyA);
        if (_touching[p] == _step) continue;  // a particle touching two colliders counts once
        if (_touching[p] != previous && _seen[p] == previous && _speed[p] > kLandingSpeed) ++landed;
        _touching[p] = _step;
    }

    // The pour: new particles out of the emitters, and particles on the move where the player
    // sees them (water that fell out of the level falls on unheard).
    const rv::Camera* camera = rv::Camera::main(world);
    const rv::Vec2 screen = world.input().screenSize();
    const rv::Mat4 view =
        camera ? camera->projectionMatrix(screen.y > 0 ? screen.x / screen.y : 1.0f) *
                     camera->viewMatrix()
               : rv::Mat4(1.0f);
    const auto positions = solver.positions();
    int emitted = 0, moving = 0;
    for (const int i : solver.activeParticles()) {
        const auto p = static_cast<size_t>(i);
        if (p >= slots) continue;
        // Water already there at the first step (held in a bubble, say) was not poured.
        if (_seen[p] != previous && previous > 1) ++emitted;
        _seen[p] = _step;
        const float speed = glm::length(velocities[p]);
        _speed[p] = speed;
        if (speed <= kMovingSpeed) continue;
        if (camera) {
            const glm::vec4 c = view * glm::vec4(positions[p].x, positions[p].y, 0.0f, 1.0f);
            if (c.w <= 0 || std::fabs(c.x) > c.w || std::fabs(c.y) > c.w) continue;
        }
        ++moving;
    }

    rv::Audio& audio = rv::Audio::of(world);
    const float seconds = dt > 0 ? dt : 0.02f;
    const float flow = std::min(1.0f, static_cast<float>(emitted) / seconds / kFullFlow);
    const float motion = std::min(1.0f, static_cast<float>(moving) / kFullMotion);
    const float target = 0.5f * flow + 0.5f * motion;
    _gain += (target - _gain) * std::min(1.0f, seconds / kGainLag);
    if (!_pouring && _gain > kStartGain) _pouring = true;
    if (_pouring && _gain < kEndGain) {
        _pouring = false;
        audio.setLoop("pour", 0.0f);
    }
    if (_pouring) audio.setLoop("pour", _gain);

    // A splash for a burst: more water landing at once than has been landing lately.
    _sinceSplash += seconds;
    if (landed >= kSplashParticles && static_cast<float>(landed) > 3.0f * _landingRate &&
        _sinceSplash >= kSplashGap) {
        _sinceSplash = 0;
        const float size = std::min(1.0f, static_cast<float>(landed) / 40.0f);
        audio.play("land", 0.35f + 0.55f * size, 1.1f - 0.2f * size);
    }
    _landingRate += (static_cast<float>(landed) - _landingRate) * std::min(1.0f, seconds / 0.5f);
}

void WaterSound::stop(rv::World& world) {
    if (_pouring) rv::Audio::of(world).setLoop("pour", 0.0f);
    _pouring = false;
    _gain = 0;
}
