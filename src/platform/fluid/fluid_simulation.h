#pragma once
// The position-based fluid in the plane z = 0: particle data as arrays and the step as named
// phases. Knows nothing of scene objects; FluidSolver feeds it emitters and colliders.
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/fluid/fluid_contact.h"
#include "platform/fluid/kernels.h"
#include "platform/fluid/neighbour_grid.h"
#include "platform/fluid/pair_sweeps.h"
#include "platform/fluid/range_runner.h"
#include "platform/physics/collider_shape.h"

namespace rv::fluid {

/// Everything that shapes the fluid's motion. The particle size, density and viscosity come from
/// the emitters' blueprint, the rest from the solver's settings.
struct FluidParameters {
    /// World units. Particles sit two radii apart at rest. Usually 0.05.
    float particleRadius = 0.05f;
    /// kg per cubic metre; a particle weighs this times a cube of one particle spacing.
    float restDensity = 1000.0f;
    /// XSPH viscosity: the share of the neighbours' mean velocity difference taken per substep
    /// (0 to 1). Usually 0.01 to 0.1.
    float viscosity = 0.05f;
    /// Jacobi iterations of the density constraints per substep. Usually 2 to 4.
    int iterations = 2;
    /// Metres per second squared.
    Vec2 gravity{0.0f, -9.81f};
    /// Metres per second; faster particles are slowed to it, which keeps the solve stable.
    float maxSpeed = 20.0f;
    /// The smoothing radius in particle spacings (two radii). Usually 1.6 to 2.
    float smoothing = 1.5f;
    /// Softens the density constraints (constraint force mixing), relative to a particle's
    /// stiffness at rest. Larger is softer and steadier. Usually 0.01 to 0.1.
    float relaxation = 0.04f;
    /// Artificial pressure: repulsion at close range that keeps particles from pairing up.
    /// Usually 0.001 to 0.01.
    float artificialPressure = 0.002f;
    /// Contacts are reported for particles closer than this to a collider (world units).
    float contactOffset = 0.1f;
    /// Water this far below the lowest collider has left the level (world units): nothing can
    /// catch it any more, so it is taken out instead of falling for ever.
    float fallMargin = 2.0f;
    /// The same beyond the colliders' other sides (world units), wide enough for any splash
    /// to come back from.
    float outsideMargin = 20.0f;

    friend bool operator==(const FluidParameters&, const FluidParameters&) = default;
};

/// One collider as the fluid sees it over a step.
struct FluidColliderState {
    /// The shape at the start and at the end of the step; substeps move it in between, so a
    /// collider dragged across the water sweeps it instead of jumping over it.
    ColliderShape from;
    ColliderShape to;
    /// False for triggers and switched-off colliders: they report contacts but push nothing.
    bool blocks = true;
    /// False leaves the collider out altogether.
    bool active = true;
    /// Newton seconds given to the collider by the particles it pushed out; steps add to it,
    /// whoever owns the collider states clears it.
    Vec3 impulse{0, 0, 0};
    /// Newton metre seconds about the shape's centre (z axis) from the same pushes.
    float angularImpulse = 0;
};

/// What the latest step did, for benchmarks and tests.
struct FluidStepStats {
    /// Particle-collider tests over all substeps.
    long colliderTests = 0;
    /// The neighbour grid's cell at the last substep (world units).
    float cellSize = 0;
    /// Particles taken out at the start of the step for having left the level.
    int left = 0;
    /// Seconds the step took, and of them the collisions, while timing is on.
    double seconds = 0;
    double collideSeconds = 0;
};

class FluidSimulation {
  public:
    void setParameters(const FluidParameters& p);
    const FluidParameters& parameters() const { return params_; }
    /// Spreads the step's loops over `runner` (nullptr: this thread). Whatever the number of
    /// threads, the results are the same to the bit: the loops are cut into fixed chunks, and
    /// where the serial step adds many terms into one sum, the spread one adds the same terms in
    /// the same order.
    void setRunner(RangeRunner* runner) { runner_ = runner; }

    /// Number of particle slots. Growing allocates; slots past the new end are removed.
    void setCapacity(int capacity);
    int capacity() const { return static_cast<int>(position_.size()); }
    /// Puts a particle in slot i (replacing what was there).
    void spawn(int i, Vec2 position, Vec2 velocity);
    void remove(int i);
    bool isActive(int i) const { return listIndex_[i] >= 0; }
    int activeCount() const { return static_cast<int>(active_.size()); }
    /// The slots in use, in no particular order.
    std::span<const int> activeSlots() const { return active_; }

    /// Advances the fluid by `dt` seconds in `substeps` equal substeps against `colliders`,
    /// adding the particles' pushes to each collider's impulse. `contacts` is cleared and
    /// refilled with the particles near colliders at the end. First, particles that have left
    /// the level (below the lowest collider by fallMargin, or beyond the colliders' other sides
    /// by outsideMargin) are removed, so water falling off the level stops costing anything;
    /// without colliders nothing is removed.
    void step(float dt, int substeps, std::span<FluidColliderState> colliders,
              FluidContacts& contacts);

    /// World positions per slot (z = 0); slots not in use hold their last value.
    std::span<const Vec2> positions() const { return position_; }
    /// The positions per slot before the latest step (a particle made since: where it was
    /// made), for drawing between the two.
    std::span<const Vec2> previousPositions() const { return previous_; }
    /// Metres per second per slot.
    std::span<const Vec2> velocities() const { return velocity_; }
    /// Puts a particle at `p` at once (drawn there, not on its way).
    void setPosition(int i, Vec2 p) { position_[i] = previous_[i] = p; }
    void setVelocity(int i, Vec2 v) { velocity_[i] = v; }
    /// Kilograms per particle.
    float particleMass() const;
    /// Density over rest density per slot at the current positions (0 for unused slots).
    void measureDensity(std::vector<float>& ratio);
    /// Bytes held per particle slot by the particle arrays and the step's scratch arrays.
    size_t bytesHeld() const;
    const FluidStepStats& lastStepStats() const { return stats_; }
    /// Times each step and its collisions into lastStepStats() (for benchmarks).
    void setTiming(bool on) { timing_ = on; }

  private:
    struct Substep {
        float h;   // seconds
        float t0;  // fraction of the step at its start
        float t1;  // and at its end
        bool first;
        bool last;
    };
    void removeLeavers(std::span<const FluidColliderState> colliders);
    void placeSinks(int n);
    void predict(const Substep& s);
    void sortIntoGrid(const Substep& s);
    void solveDensity();
    // The collisions of a substep, in named steps: for each collider, the box the water can
    // meet it in; for each particle in it, the way it is kept out of the shape (stopped at the
    // surface or kept on its tangent plane), pushed out, and the push given to the collider.
    struct ColliderPass;
    void collide(const Substep& s, std::span<FluidColliderState> colliders,
                 FluidContacts& contacts);
    bool sweptBounds(const ColliderPass& c, float reach, float zReach, Vec2& lo, Vec2& hi) const;
    // What meeting a collider did to one particle besides moving it: the push it gave the
    // collider and the contact it reports, for the pass to add up in particle order.
    // (Only the flags are set before a meeting: the rest is written where a flag is raised.)
    struct Meeting {
        bool pushed;
        bool touches;
        Vec2 push;
        float turn;
        int particle;  // the contact's
        float distance;
        Vec2 normal;
    };
    void collideParticle(const ColliderPass& c, int p, Meeting& met);
    void addUp(ColliderPass& c, const Meeting& met, FluidContacts& contacts) const;
    // The particles of the first `runs` runs of a collider's box (runFirst_, ...), `inBox` in
    // all, shared out over the workers.
    void collideShared(ColliderPass& c, int runs, int inBox, FluidContacts& contacts);
    Vec3 keptOut(const ColliderPass& c, Vec3 a, Vec3 b, float db) const;
    void pushOut(const ColliderPass& c, int p, Vec3 end, Vec2 n, Meeting& met);
    void updateVelocities(float h);
    void applyViscosity();
    void finish(const Substep& s);
    PairLists pairLists() const;
    // Whether a loop over `count` indices goes to other threads too.
    bool spread(int count) const { return runner_ && runner_->spreads(count); }

    FluidParameters params_;
    RangeRunner* runner_ = nullptr;
    float kernelRadius_ = 0.18f;
    float restKernelSum_ = 1;  // the kernel sum of a particle in a square lattice at rest
    float restStiffness_ = 1;  // its sum of squared constraint gradients
    float closeKernel_ = 1;    // the kernel at the artificial-pressure distance
    FluidStepStats stats_;
    bool timing_ = false;

    // Particle slots.
    std::vector<Vec2> position_;
    std::vector<Vec2> previous_;    // position_ before the latest step
    std::vector<float> clearance_;  // per slot: how far from every still collider, at least,
    std::vector<Vec2> clearFrom_;   // from here (both taken in a step's first substep)
    std::vector<Vec2> velocity_;
    std::vector<int> listIndex_;  // index in active_, -1 when free
    std::vector<int> active_;

    // The working set of a substep, in grid order, with two slots more than the particles: the
    // sinks, two points far from everything and from each other that the pair sweeps pair to
    // fill their last block of four. Between the substeps of a step the water stays in these arrays
    // (the previous substep's order in prev*), and only the last one writes the particle slots
    // back.
    NeighbourGrid grid_;
    std::vector<Vec2> predicted_;  // in the previous order
    std::vector<Vec2> moved_;      // the predicted velocities, in the previous order
    std::vector<int> id_;          // sorted -> particle slot
    std::vector<Vec2> start_;      // positions at the substep's start
    std::vector<Vec2> pos_;        // predicted, then corrected positions
    std::vector<Vec2> vel_;
    std::vector<int> prevId_;
    std::vector<Vec2> prevPos_;
    std::vector<Vec2> prevVel_;
    std::vector<float> lambda_;
    std::vector<SlotSums> sums_;    // scratch of the sweeps, kept all zero between them
    std::vector<Vec2> delta_;       // the same
    std::vector<float> pairGradX_;  // per neighbour pair, for the correction sweep
    std::vector<float> pairGradY_;
    std::vector<float> pairClose_;
    bool sharedPairs_ = false;  // the last pair search was shared out, and cut into shares
    // For collisions shared out: the runs of a collider's box (begin, end, and where each
    // starts among the particles in the box), and what each of those particles met.
    std::vector<int> runFirst_, runLast_, runAt_;
    std::vector<Meeting> meetings_;
};

}  // namespace rv::fluid
