#pragma once
// Rational media time: value / timescale seconds. A time is either valid or invalid
// ("not known yet", "no item"); converting an invalid time to seconds gives
// not-a-number, so arithmetic on unknown times never looks like a real position.

#include <cstdint>

enum CMTimeFlags : uint32_t {
    kCMTimeFlags_Valid = 1u << 0,
};

struct CMTime {
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;
};

// 0 / 1 s, valid.
extern const CMTime kCMTimeZero;
// All fields zero: the invalid time.
extern const CMTime kCMTimeInvalid;

CMTime CMTimeMake(int64_t value, int32_t timescale);
bool CMTIME_IS_VALID(const CMTime& time);
// Seconds as a double; not-a-number for an invalid time or a zero timescale.
double CMTimeGetSeconds(const CMTime& time);
// -1, 0 or 1 by value; an invalid time orders before every valid one.
int32_t CMTimeCompare(const CMTime& a, const CMTime& b);
