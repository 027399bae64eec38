/*
 * Stores only a UTC instant and an offset; local times are converted on the way in.
 */
#include "platform/testing/fixed_clock.h"

#include <cmath>

FixedClock::FixedClock(const DateTime& local, int utcOffsetSeconds) : utcOffsetSeconds_(utcOffsetSeconds) {
  SetLocalTime(local);
}

void FixedClock::SetLocalTime(const DateTime& local) {
  // Local noon at offset 7200 is stored as 10:00 UTC.
  unixMilliseconds_ = UnixMillisecondsOf(local) - std::int64_t(utcOffsetSeconds_) * 1000;
}

void FixedClock::AdvanceSeconds(double seconds) {
  unixMilliseconds_ += static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}
