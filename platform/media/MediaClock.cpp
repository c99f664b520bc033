/*
 * Converts between rational media times and clock durations through whole nanoseconds; an invalid
 * time becomes zero.
 */
#include "platform/media/MediaClock.h"

#include <chrono>

namespace nv::media {
namespace {
__extension__ typedef __int128 WideProduct;
}

Duration durationOf(const CMTime& time)
{
    if (!CMTIME_IS_VALID(time))
        return Duration::zero();
    // Multiplying first keeps the fraction, and 128 bits hold the product: 1/3 s gives 1000000000
    // / 3 = 333333333 ns.
    const WideProduct nanoseconds = static_cast<WideProduct>(time.value) * kNanosecondTimescale / time.timescale;
    return std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(static_cast<int64_t>(nanoseconds)));
}

CMTime mediaTimeOf(Duration duration)
{
    return CMTimeMake(std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count(), kNanosecondTimescale);
}

} // namespace nv::media
