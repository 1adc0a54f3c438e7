// Colour mixing: every colour weighs the same, alpha included, nothing clamped.
#include "core/helper/colors_helper.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

using Tavo::Core::Helper::Colors::ColorsHelper;

// Runs the Combine overloads on small sets of colours and compares each channel with the plain
// average. Each table row pairs a mix with its expected colour, and one parameterised test
// evaluates them all.
const rv::Color kRed{1, 0, 0, 1};
const rv::Color kBlue{0, 0, 1, 1};
const rv::Color kWhite = rv::Color::white();
const rv::Color kBlack = rv::Color::black();
const rv::Color kTeal{0.2f, 0.4f, 0.6f, 0.8f};

struct MixCase {
    const char* name;
    // Holding a callable lets every row choose its own overload and puts off the mixing until the
    // test body runs.
    std::function<rv::Color()> mix;
    rv::Color expected;
};

struct CombineTest : ::testing::TestWithParam<MixCase> {};

TEST_P(CombineTest, AveragesEveryChannel) {
    const rv::Color got = GetParam().mix();
    const rv::Color& want = GetParam().expected;
    // Thirds have no exact float value, so channels are compared within a small tolerance.
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_NEAR(got.a, want.a, 1e-6f);
}

// These copy the colours above and must stay below them, as globals in one file are initialised
// from top to bottom.
const std::array<rv::Color, 2> kTwoBlacks{kBlack, kBlack};
const std::vector<rv::Color> kTwoBlacksList{kBlack, kBlack};
const std::array<rv::Color, 1> kOnlyTeal{kTeal};
// One white and two blacks give (1 + 0 + 0) / 3 per colour channel and (1 + 1 + 1) / 3 = 1 for
// alpha. Averaging the blacks first and then adding white would give 1/2.
const rv::Color kThird{1.0f / 3, 1.0f / 3, 1.0f / 3, 1};

// Red with clear gives 0.5 red, where weighting by alpha would keep it at 1. Empty input gives all
// zeros and no division by zero.
INSTANTIATE_TEST_SUITE_P(
    Mixes, CombineTest,
    ::testing::Values(
        MixCase{"SingleInArray", [] { return ColorsHelper::Combine(kOnlyTeal); }, kTeal},
        MixCase{"SingleInList", [] { return ColorsHelper::Combine(std::vector<rv::Color>{kTeal}); },
                kTeal},
        MixCase{"SingleBesideEmptyArray",
                [] { return ColorsHelper::Combine(kTeal, std::span<const rv::Color>()); }, kTeal},
        MixCase{"RedAndBlue", [] { return ColorsHelper::Combine(kRed, kBlue); },
                rv::Color{0.5f, 0, 0.5f, 1}},
        MixCase{"WhiteAndArrayOfTwoBlacks",
                [] { return ColorsHelper::Combine(kWhite, kTwoBlacks); }, kThird},
        MixCase{"WhiteAndListOfTwoBlacks",
                [] { return ColorsHelper::Combine(kWhite, kTwoBlacksList); }, kThird},
        MixCase{"AlphaWeighsTheSame",
                [] { return ColorsHelper::Combine(kRed, rv::Color::clear()); },
                rv::Color{0.5f, 0, 0, 0.5f}},
        MixCase{"NotClamped",
                [] {
                    // Red is (4 + 0 + 2) / 3 = 2, green (-2 + 0 + 2) / 3 = 0, blue 3 / 3 = 1 and
                    // alpha (3 + 1 + 2) / 3 = 2. Clamping the inputs first would give 2/3 for red.
                    return ColorsHelper::Combine(
                        std::vector<rv::Color>{{4, -2, 0, 3}, {0, 0, 0, 1}, {2, 2, 3, 2}});
                },
                rv::Color{2, 0, 1, 2}},
        MixCase{"EmptyArray", [] { return ColorsHelper::Combine(std::span<const rv::Color>()); },
                rv::Color{0, 0, 0, 0}},
        MixCase{"EmptyList", [] { return ColorsHelper::Combine(std::vector<rv::Color>{}); },
                rv::Color{0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
