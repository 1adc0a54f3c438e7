#pragma once
// The fluid's sums over neighbour pairs, each pair visited once: what a pair adds to one of its
// particles it takes from (or adds to) the other, so the kernels are worked out once per pair
// instead of once per particle and neighbour. A sweep scatters into per-slot scratch arrays,
// then a pass over the slots reads them out and clears them for the next sweep.
//
// On worker threads a scatter is shared out by slots (PairShare): each share runs the same
// scatter over the pairs that can reach its slots, in the same order, but adds only to its own
// slots. A slot then takes the very terms it would have taken from the whole scatter, in the
// same order: the same sums to the bit, on any number of threads.
#include "platform/base/math.h"
#include "platform/fluid/kernels.h"
#include "platform/fluid/neighbour_grid.h"

namespace rv::fluid {

/// Four sums a slot: density, the constraint gradient's x and y, the sum of squared gradients.
struct alignas(16) SlotSums {
    float v[4];
};

/// The pairs of NeighbourGrid::findPairs: pair k joins slots first[k] and second[k]. Past the
/// last pair, up to a whole block of four, the two sinks are paired: slots `slots` and
/// `slots + 1`, which callers keep far from everything and from each other, so that every
/// kernel between them is 0.
struct PairLists {
    const int* first;
    const int* second;
    int pairs;
    int slots;
};

/// The density constraints of every slot, solved by Jacobi iterations: multipliers() then
/// corrections(), as often as there are iterations.
struct DensitySweeps {
    SmoothingRadius kernel;
    float invRest;     // 1 / the kernel sum of a particle at rest
    float softness;    // constraint force mixing, in units of the squared gradients
    float closeScale;  // strength of the artificial pressure
    float closeNorm;   // 1 / the kernel at the distance where the artificial pressure is 1
    PairLists pairs;
    // Per slot, the sinks included. `sums` and `delta` are scratch: all zero before and after.
    Vec2* pos;
    float* lambda;
    SlotSums* sums;
    Vec2* delta;
    // Per pair, up to a whole block: the kernel gradient (from second to first) and the
    // artificial pressure, kept by multipliers() for corrections().
    float* gradX;
    float* gradY;
    float* close;
    /// Runs the one-pair-at-a-time loops even where the vector ones are built; both give the
    /// same sums up to rounding.
    bool plainLoops = false;

    /// Every slot's constraint multiplier at `pos`.
    void multipliers() const;
    /// Moves every slot by its position correction.
    void corrections() const;

    // The same in shares that threads may run side by side: a share's scatter, then the pass
    // over its slots.
    void scatterMultipliers(const PairShare& share) const;
    void scatterCorrections(const PairShare& share) const;
    void moveByDeltas(int begin, int end) const;
    /// The pass over the slots for any range [begin, end): each slot gets what the whole pass
    /// gives it, and only the range's slots are read or written, so a share may run it on its
    /// own slots as soon as its scatter is done.
    void multipliersOfSlots(int begin, int end) const;

  private:
    // The pass over the slots [begin, end), from a multiple of four (the whole pass's steps).
    void multipliersFromSums(int begin, int end) const;
    void blockOfFour(int block, int begin, int end) const;
};

/// XSPH viscosity: each slot takes `scale` times the kernel-weighted velocity differences to
/// its neighbours, with the same weights both ways round, so momentum is kept.
struct ViscositySweep {
    SmoothingRadius kernel;
    float scale;  // the viscosity over the kernel sum of a particle at rest
    PairLists pairs;
    const Vec2* pos;
    Vec2* vel;     // replaced in place, the sinks included
    Vec2* change;  // scratch, all zero before and after
    bool plainLoops = false;
    void apply() const;

    // The same in shares (see DensitySweeps).
    void scatterChanges(const PairShare& share) const;
    void changeVelocities(int begin, int end) const;
};

}  // namespace rv::fluid
