// The core settings assets are known by fixed identifiers.
#include "core/setting/tavo_core_setting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace {

using namespace Tavo::Core::Setting;

// Pins the identifier text of two concrete settings types and, at compile time, that their base
// stays abstract. Each table row carries a closure that builds its own probe and reads the
// identifier from it, so one parameterised body serves unrelated types.
static_assert(std::is_abstract_v<TavoCoreSetting>, "the base asset names no identifier");

// The identifier is protected: these expose it.
struct AudioProbe : TavoCoreAudioSetting {
    using TavoCoreAudioSetting::Identifier;
};
struct DevProbe : TavoCoreDevSetting {
    using TavoCoreDevSetting::Identifier;
};

struct IdentifierCase {
    const char* name;
    std::function<std::string()> read;
    const char* expected;
};

struct IdentifierTest : ::testing::TestWithParam<IdentifierCase> {};

TEST_P(IdentifierTest, IsTheFixedText) {
    // A std::string compared with a C string compares characters, not addresses, so a different
    // spelling or case fails.
    EXPECT_EQ(GetParam().read(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, IdentifierTest,
    ::testing::Values(
        IdentifierCase{"Audio", [] { return AudioProbe().Identifier(); }, "TavoCoreAudioSetting"},
        IdentifierCase{"Dev", [] { return DevProbe().Identifier(); }, "TavoCoreDevSetting"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
