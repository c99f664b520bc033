/*
 * Builds, checks, converts and compares rational times. Validity needs both the flag and a
 * positive timescale, so the divisions and comparisons here do not meet a zero or negative scale.
 */
#include "platform/media/CMTime.h"

#include <cmath>
#include <limits>

namespace {
__extension__ typedef __int128 WideProduct;
}

const CMTime kCMTimeZero = CMTimeMake(0, 1);
const CMTime kCMTimeInvalid = {};

CMTime CMTimeMake(int64_t value, int32_t timescale)
{
    CMTime time;
    time.value = value;
    time.timescale = timescale;
    // A zero or negative timescale gives an invalid time that still carries its value.
    time.flags = timescale > 0 ? static_cast<uint32_t>(kCMTimeFlags_Valid) : 0u;
    return time;
}

bool CMTIME_IS_VALID(const CMTime& time)
{
    return (time.flags & kCMTimeFlags_Valid) != 0 && time.timescale > 0;
}

double CMTimeGetSeconds(const CMTime& time)
{
    if (!CMTIME_IS_VALID(time))
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(time.value) / static_cast<double>(time.timescale);
}

int32_t CMTimeCompare(const CMTime& a, const CMTime& b)
{
    const bool aValid = CMTIME_IS_VALID(a);
    const bool bValid = CMTIME_IS_VALID(b);
    // Two invalid times compare equal, whatever their fields hold.
    if (!aValid || !bValid)
        return aValid == bValid ? 0 : (aValid ? 1 : -1);
    // Cross-multiplication in 128 bits cannot overflow for 64-bit values and 32-bit scales.
    const WideProduct left = static_cast<WideProduct>(a.value) * b.timescale;
    // For 1/2 and 2/3 the products are 1 * 3 = 3 and 2 * 2 = 4, so the result is -1.
    const WideProduct right = static_cast<WideProduct>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}
