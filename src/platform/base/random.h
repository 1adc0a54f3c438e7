#pragma once
// The engine's global random generator: seedable, and the same sequence on every platform.
#include <cstdint>

namespace rv {

class Random {
  public:
    /// Restart the global sequence.
    static void seed(uint64_t seed);
    /// Uniform in [lo, hi], both ends included (the ends may come in either order).
    static float range(float lo, float hi);
    /// Uniform whole number in [lo, hi); `lo` when hi <= lo.
    static int range(int lo, int hi);
    /// Uniform in [0, 1].
    static float value();
    /// The next raw 32 bits.
    static uint32_t next();
};

}  // namespace rv
