/*
 * Checks how fractional times convert to seconds and compare, including invalid times and values
 * near the 64-bit limit.
 */
#include "platform/media/CMTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CMTime, SecondsOfValidAndInvalidTimes)
{
    EXPECT_EQ(CMTimeGetSeconds(CMTimeMake(3000000, 1000000)), 3.0);
    EXPECT_EQ(CMTimeGetSeconds(kCMTimeZero), 0.0);
    EXPECT_EQ(CMTimeGetSeconds(CMTimeMake(-1, 4)), -0.25);
    EXPECT_TRUE(std::isnan(CMTimeGetSeconds(kCMTimeInvalid)));
    EXPECT_TRUE(std::isnan(CMTimeGetSeconds(CMTimeMake(5, 0))));
    EXPECT_FALSE(CMTIME_IS_VALID(CMTime{}));
}

TEST(CMTime, CompareAcrossTimescalesWithoutOverflow)
{
    EXPECT_EQ(CMTimeCompare(CMTimeMake(1, 2), CMTimeMake(500000000, 1000000000)), 0);
    EXPECT_EQ(CMTimeCompare(CMTimeMake(1, 3), CMTimeMake(1, 2)), -1);
    // As doubles both values would round to 2^63 and seem equal.
    EXPECT_EQ(CMTimeCompare(CMTimeMake(INT64_MAX, 1), CMTimeMake(INT64_MAX - 1, 1)), 1);
    // Unlike NaN, an invalid time has a place in the order: before zero and equal to itself.
    EXPECT_EQ(CMTimeCompare(kCMTimeInvalid, kCMTimeZero), -1);
    EXPECT_EQ(CMTimeCompare(kCMTimeInvalid, kCMTimeInvalid), 0);
}

} // namespace
