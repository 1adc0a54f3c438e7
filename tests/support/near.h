#pragma once
// Comparing vectors and colours within a tolerance, each coordinate on its own. A coordinate out
// of the tolerance (or not a number) fails the test at the caller's line, naming the coordinate,
// both values and the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <source_location>

#include "platform/base/math.h"

namespace rv::test {

/// `expectNear(got, wanted)` at the check's own tolerance, or `expectNear(got, wanted, tolerance)`.
/// `expectNearThousandth` compares at 1e-3, for what passes through transforms and tweens.
struct NearCheck {
    float tolerance = 1e-4f;

    using Where = std::source_location;

    void operator()(Vec2 got, Vec2 want, Where where = Where::current()) const {
        (*this)(got, want, tolerance, where);
    }
    void operator()(Vec3 got, Vec3 want, Where where = Where::current()) const {
        (*this)(got, want, tolerance, where);
    }
    void operator()(Color got, Color want, Where where = Where::current()) const {
        (*this)(got, want, tolerance, where);
    }
    void operator()(Vec2 got, Vec2 want, float within, Where where = Where::current()) const {
        compare({{"x", got.x, want.x}, {"y", got.y, want.y}}, within, where);
    }
    void operator()(Vec3 got, Vec3 want, float within, Where where = Where::current()) const {
        compare({{"x", got.x, want.x}, {"y", got.y, want.y}, {"z", got.z, want.z}}, within, where);
    }
    void operator()(Color got, Color want, float within, Where where = Where::current()) const {
        compare({{"r", got.r, want.r},
                 {"g", got.g, want.g},
                 {"b", got.b, want.b},
                 {"a", got.a, want.a}},
                within, where);
    }

  private:
    struct Coordinate {
        const char* name;
        float got, want;
    };
    static void compare(std::initializer_list<Coordinate> coordinates, float within, Where where) {
        for (const Coordinate& c : coordinates)
            // In double, as gtest's EXPECT_NEAR compares.
            if (!(std::fabs(static_cast<double>(c.got) - static_cast<double>(c.want)) <= within))
                ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                    << c.name << " is " << c.got << ", wanted " << c.want << " within " << within;
    }
};

inline constexpr NearCheck expectNear{};
inline constexpr NearCheck expectNearThousandth{1e-3f};

}  // namespace rv::test
