// Prints a digest of the whole water (every particle's position and velocity, to the bit) after
// a few set-ups played on 1 to 4 threads: a dam break on the simulation alone, and recorded level
// solutions. Run before and after a change to the fluid's scheduling: any digest that moves, or
// differs between numbers of threads, means the change altered the results.
//   water_digest [--quick]    (--quick: the dam breaks only)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "levels/level_harness.h"
#include "platform/base/log.h"
#include "platform/fluid/dam_break.h"
#include "platform/fluid/fluid_solver.h"
#include "platform/workers/worker_pool.h"

namespace {

struct Digest {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < bytes; ++k)
            h = (h ^ p[k]) * 0x100000001b3ull;
    }
    template <class Sim>
    void addWater(const Sim& sim) {
        for (int i : sim.activeSlots()) {
            add(&i, sizeof i);
            add(&sim.positions()[static_cast<size_t>(i)], sizeof(rv::Vec2));
            add(&sim.velocities()[static_cast<size_t>(i)], sizeof(rv::Vec2));
        }
    }
};

void damBreak(int particles, int steps, int threads) {
    rv::WorkerPool pool(threads);
    pool.setSerialBelow(0);
    rv::fluid::DamBreak dam(particles, threads > 0 ? &pool : nullptr);
    Digest d;
    for (int s = 0; s < steps; ++s) {
        dam.step();
        if (s % 10 == 9) d.addWater(dam.simulation());
    }
    std::printf("dam break %6d x %3d steps, threads %d: %016llx (%d particles)\n", particles, steps,
                threads, static_cast<unsigned long long>(d.h), dam.simulation().activeCount());
}

void level(const std::string& name, int threads) {
    Digest d;
    const level_test::FrameHook hook = [&d](rv::World& world, long frame) {
        if (frame == 1)
            if (auto* pool = dynamic_cast<rv::WorkerPool*>(world.workers()))
                pool->setSerialBelow(0);
        if (const rv::FluidSolver* solver = world.findFirst<rv::FluidSolver>())
            d.addWater(solver->simulation());
    };
    const level_test::Outcome o =
        level_test::playInput(name, level_test::solutionPath(name), 45.0f, false, hook, threads);
    std::printf("%-8s solution, threads %d: %016llx (score %d, frame %ld, %d particles)\n",
                name.c_str(), threads, static_cast<unsigned long long>(d.h), o.score, o.screenFrame,
                o.particles);
}

}  // namespace

int main(int argc, char** argv) {
    rv::Log::setEcho(false);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    for (int threads : {0, 1, 2, 3, 4}) {
        damBreak(2000, 150, threads);
        damBreak(10000, 60, threads);
    }
    if (quick) return 0;
    for (const char* name : {"Level1", "Level18", "Level9"})
        for (int threads : {1, 2, 3, 4})
            level(name, threads);
    return 0;
}
