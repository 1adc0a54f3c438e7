// The assertion for programming errors: on in this build when RIVULET_ASSERTIONS is defined (debug
// and sanitizer builds), where a failed one names the place and aborts; gone otherwise.
#include "platform/base/assert.h"

#include <gtest/gtest.h>

namespace {

int evaluations = 0;
bool counted(bool value) {
    ++evaluations;
    return value;
}

}  // namespace

#ifdef RIVULET_ASSERTIONS
TEST(AssertTest, AFailedAssertionNamesThePlaceAndAborts) {
    EXPECT_DEATH(RV_ASSERT(1 + 1 == 3, "arithmetic"),
                 "assertion failed at .*assert_test\\.cpp:[0-9]+: 1 \\+ 1 == 3 \\(arithmetic\\)");
}

TEST(AssertTest, AHeldAssertionEvaluatesItsConditionOnceAndGoesOn) {
    evaluations = 0;
    RV_ASSERT(counted(true), "never shown");
    EXPECT_EQ(evaluations, 1);
}
#else
TEST(AssertTest, ReleaseBuildsDoNotEvaluateTheCondition) {
    evaluations = 0;
    RV_ASSERT(counted(false), "never checked");
    EXPECT_EQ(evaluations, 0);
}
#endif
