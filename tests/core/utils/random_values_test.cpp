// Random picks from ranges and collections, all from the engine's global generator.
#include "core/utils/random_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/random.h"

namespace {

using Tavo::Core::Scripts::Helper::Utils::RandomValues;

// Checks random picks from number ranges and from collections by drawing many times and looking at
// which values come out. The fixture seeds the engine's global generator, which the picks share,
// so a run's draws are repeatable. Range tests look at bounds and coverage, collection tests at
// empty input, single elements and evenness, and the last test at replay after reseeding.
constexpr int kDraws = 4000;

struct RandomValuesTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so every test starts from this seed whatever
    // ran before it.
    RandomValuesTest() { rv::Random::seed(1234); }
};

struct IntRangeCase {
    rv::IVec2 range;
    std::set<int> values;  // exactly the values that come out
};

struct IntRangeTest : RandomValuesTest, ::testing::WithParamInterface<IntRangeCase> {};

TEST_P(IntRangeTest, DrawsFromTheLowerEndUpToButNotIncludingTheUpper) {
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const float v = RandomValues::RandomRange(GetParam().range);
        // Integer ranges also come back as float; the round trip through int drops any fraction,
        // so 1.5 would become 1 and fail.
        ASSERT_EQ(v, static_cast<float>(static_cast<int>(v))) << "not a whole number";
        seen.insert(static_cast<int>(v));
    }
    // Comparing whole sets catches both a value outside the range and one that never came up.
    EXPECT_EQ(seen, GetParam().values);
}

// Equal ends are the exception to the excluded upper end: {3, 3} still gives 3, while {7, 8} gives
// only 7.
INSTANTIATE_TEST_SUITE_P(Ranges, IntRangeTest,
                         ::testing::Values(IntRangeCase{{3, 3}, {3}}, IntRangeCase{{0, 2}, {0, 1}},
                                           IntRangeCase{{-2, 3}, {-2, -1, 0, 1, 2}},
                                           IntRangeCase{{7, 8}, {7}}));

struct FloatRangeTest : RandomValuesTest, ::testing::WithParamInterface<rv::Vec2> {};

TEST_P(FloatRangeTest, StaysBetweenTheEndsAndSpansThem) {
    const rv::Vec2 r = GetParam();
    const float lo = std::min(r.x, r.y), hi = std::max(r.x, r.y);
    // Both start at the opposite end, so the first draws pull them into place.
    float least = hi, most = lo;
    for (int i = 0; i < kDraws; ++i) {
        const float v = RandomValues::RandomRange(r);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        least = std::min(least, v);
        most = std::max(most, v);
    }
    // For (-1, 2) the reach is 0.03: some draw must be at most -0.97 and another at least 1.97.
    const float reach = 0.01f * (hi - lo);
    EXPECT_LE(least, lo + reach);
    EXPECT_GE(most, hi - reach);
}

// The last range runs backwards, which is why the test sorts the ends first.
INSTANTIATE_TEST_SUITE_P(Ranges, FloatRangeTest,
                         ::testing::Values(rv::Vec2(-1, 2), rv::Vec2(0, 1), rv::Vec2(3, 1)));

TEST_F(RandomValuesTest, AFloatRangeWithEqualEndsGivesThatEnd) {
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RandomValues::RandomRange(rv::Vec2(5.5f, 5.5f)), 5.5f);
}

TEST_F(RandomValuesTest, EmptyCollectionsGiveTheDefaultValue) {
    EXPECT_EQ(RandomValues::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(RandomValues::GetRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(RandomValues::GetRandom(std::vector<const char*>{}), nullptr);
    EXPECT_EQ(RandomValues::GetRandom(std::array<int, 0>{}), 0);
}

TEST_F(RandomValuesTest, AOneElementCollectionAlwaysGivesIt) {
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(RandomValues::GetRandom(std::vector<std::string>{"only"}), "only");
        ASSERT_EQ(RandomValues::GetRandom(std::array<int, 1>{42}), 42);
    }
}

TEST_F(RandomValuesTest, EveryElementComesUpWithAboutTheSameChance) {
    const std::vector<char> list{'a', 'b', 'c', 'd'};
    const std::array<char, 4> array{'a', 'b', 'c', 'd'};
    std::map<char, int> fromList, fromArray;
    for (int i = 0; i < kDraws; ++i) {
        ++fromList[RandomValues::GetRandom(list)];
        ++fromArray[RandomValues::GetRandom(array)];
    }
    for (const auto* counts : {&fromList, &fromArray}) {
        // The maps hold only elements that were drawn, so one that never came up would escape the
        // loop below without this check.
        ASSERT_EQ(counts->size(), 4u);
        for (const auto& [element, n] : *counts) {
            // Each element is expected 1000 times in 4000 draws; the strict limits admit 801 to
            // 1199.
            EXPECT_GT(n, kDraws / 4 * 8 / 10) << element;
            EXPECT_LT(n, kDraws / 4 * 12 / 10) << element;
        }
    }
}

TEST_F(RandomValuesTest, ReseedingTheEngineGeneratorReplaysThePicks) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(RandomValues::RandomRange(rv::Vec2(0, 10)));
            out.push_back(RandomValues::RandomRange(rv::IVec2(0, 100)));
            // A list of floats lets collection picks join both kinds of range draw in one
            // sequence.
            out.push_back(RandomValues::GetRandom(std::vector<float>{1, 2, 3, 4, 5}));
        }
        return out;
    };
    rv::Random::seed(99);
    const std::vector<float> first = draw();
    rv::Random::seed(99);
    EXPECT_EQ(draw(), first);
}

}  // namespace
