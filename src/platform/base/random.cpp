#include "platform/base/random.h"

namespace rv {
namespace {
// xoshiro128** with a splitmix64 seeding: small, fast and identical on every compiler, which the
// standard library's distributions are not.
struct Generator {
    uint32_t s[4];
    explicit Generator(uint64_t seed) { reseed(seed); }
    void reseed(uint64_t seed) {
        for (uint32_t& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
        }
    }
    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t next() {
        const uint32_t result = rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};
Generator& gen() {
    static Generator g(0x5EEDu);
    return g;
}
}  // namespace

void Random::seed(uint64_t seed) {
    gen().reseed(seed);
}
uint32_t Random::next() {
    return gen().next();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Multiply-shift keeps the draw unbiased enough for game use and free of modulo patterns.
    const uint64_t r = (static_cast<uint64_t>(next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r));
}

}  // namespace rv
