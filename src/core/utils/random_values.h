#pragma once
#include <array>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/random.h"

namespace Tavo::Core::Scripts::Helper::Utils {

/// Random picks, all drawn from the engine's global random generator.
class RandomValues {
  public:
    /// Between range.x and range.y, both ends included.
    static float RandomRange(rv::Vec2 range) { return rv::Random::range(range.x, range.y); }
    /// A whole number from range.x up to but not including range.y (range.x when equal).
    static float RandomRange(rv::IVec2 range) {
        return static_cast<float>(rv::Random::range(range.x, range.y));
    }

    /// An element chosen with equal chances, or T's default value when there is none.
    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(rv::Random::range(0, static_cast<int>(list.size())))];
    }
    template <class T, size_t N>
    static T GetRandom(const std::array<T, N>& array) {
        if constexpr (N == 0)
            return T{};
        else
            return array[static_cast<size_t>(rv::Random::range(0, static_cast<int>(N)))];
    }
};

}  // namespace Tavo::Core::Scripts::Helper::Utils
