#pragma once
// The water of a scene: its emitters' particles, stepped against the collider world.
#include <span>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/math.h"
#include "platform/fluid/fluid_box_query.h"
#include "platform/fluid/fluid_contact.h"
#include "platform/fluid/fluid_simulation.h"
#include "platform/scene/component.h"

namespace rv {

class FluidEmitter;
class FluidColliderWorld;

/// Who owns a solver particle.
struct FluidParticleActor {
    /// The emitter the particle belongs to (nullptr for an unused index).
    FluidEmitter* actor = nullptr;
    /// The particle's index inside that emitter.
    int index = -1;
};

/// Steps the particles of every emitter that pours into it, in the plane z = 0, and reports
/// what touches the colliders. Dynamic rigid bodies whose colliders push particles out are pushed
/// back by them, so a light body floats on the water. A FluidUpdater steps it from the physics
/// step. Particle size, rest density and viscosity come from the emitters' blueprint (the one with
/// the largest particles when they differ); the fields below are the solve's settings.
class FluidSolver : public Component {
  public:
    /// Density iterations per substep. More is stiffer water and a slower step.
    int iterations = 2;
    /// Metres per second squared.
    Vec2 gravity{0.0f, -9.81f};
    /// Metres per second; faster particles are slowed to it.
    float maxSpeed = 20.0f;
    /// Smoothing radius in particle spacings. Usually 1.5 to 2.
    float smoothing = 1.5f;
    /// Softening of the density constraints, relative to a particle's stiffness at rest.
    float relaxation = 0.04f;
    /// Close-range repulsion against clumping.
    float artificialPressure = 0.002f;
    /// Contacts are reported for particles closer than this to a collider (world units).
    float contactOffset = 0.1f;
    /// Metres per second squared: the most the water can speed a dynamic body up in one
    /// physics step, so particles squeezed between a light body and a wall cannot fling it. Well
    /// above what the water's lift gives a float (about six times gravity for the goal's).
    float maxBodyAcceleration = 300.0f;

    /// Raised on the main thread after each step, with every particle near a collider.
    Event<FluidSolver&, const FluidContacts&> collision;

    /// One physics step of `dt` seconds in `substeps` substeps: emitters remove, age and emit,
    /// the colliders' shapes are taken, the fluid moves, then the collision event is raised.
    void step(float dt, int substeps);

    /// Indexed by solver particle index (the renderer reads these; unused indices hold stale
    /// values, see isActive).
    std::span<const Vec2> positions() const { return sim_.positions(); }
    std::span<const Vec2> velocities() const { return sim_.velocities(); }
    bool isActive(int particle) const { return sim_.isActive(particle); }
    /// Where to draw a particle this frame: between its positions at the last two physics
    /// steps, by the frame's physics blend (Time::physicsBlend), so the water flows smoothly at
    /// any frame rate.
    Vec2 drawnPosition(int particle) const;
    /// Particles alive in all emitters.
    int activeCount() const { return sim_.activeCount(); }
    /// The solver particle indices in use, in no particular order.
    std::span<const int> activeParticles() const { return sim_.activeSlots(); }
    /// Indexed by solver particle index.
    std::span<const FluidParticleActor> particleToActor() const { return actors_; }
    /// The contacts of the latest step.
    const FluidContacts& contacts() const { return contacts_; }

    /// Replaces `out` with the particles within the query's box (and its margin).
    void boxQuery(const FluidBoxQuery& query, FluidBoxHits& out) const;

    const std::vector<FluidEmitter*>& emitters() const { return emitters_; }
    fluid::FluidSimulation& simulation() { return sim_; }
    const fluid::FluidSimulation& simulation() const { return sim_; }

  protected:
    void onDestroy() override;

  private:
    friend class FluidEmitter;
    void addEmitter(FluidEmitter& e);
    void removeEmitter(FluidEmitter& e);
    void layOut();
    /// Hands the settings and the blueprint's values to the simulation when they changed.
    void configure();
    fluid::FluidParameters parameters() const;
    /// Two-way coupling: dynamic rigid bodies get the pushes of the particles they pushed out.
    void pushBodies(FluidColliderWorld& colliders);

    fluid::FluidSimulation sim_;
    std::vector<FluidEmitter*> emitters_;
    std::vector<FluidParticleActor> actors_;
    FluidContacts contacts_;
    struct Push {
        Vec3 impulse{0, 0, 0};
        float angular = 0;
    };
    std::vector<Push> pushesBefore_;  // the colliders' pushes before this solver's step
    int used_ = 0;                    // solver indices handed out to emitters so far
    bool configured_ = false;
};

}  // namespace rv
