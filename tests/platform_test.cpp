/*
 * Checks that install sets the current platform, and that installing null leaves an empty one
 * still readable.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

TEST(Platform, InstallAndClear) {
    platform::Platform mine;
    EXPECT_FALSE(platform::installed());
    platform::install(&mine);
    EXPECT_EQ(&platform::current(), &mine);
    platform::install(nullptr);
    EXPECT_FALSE(platform::installed());
    EXPECT_EQ(platform::current().clock, nullptr);
}
