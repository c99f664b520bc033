#pragma once
// Conversions between media times and the run loop clock's durations.

#include "platform/dispatch/Clock.h"
#include "platform/media/CMTime.h"

namespace nv::media {

inline constexpr int32_t kNanosecondTimescale = 1000000000;

// A valid media time as a clock duration, rounded toward zero to whole nanoseconds.
Duration durationOf(const CMTime& time);
// A clock duration as a media time with a nanosecond timescale.
CMTime mediaTimeOf(Duration duration);

} // namespace nv::media
