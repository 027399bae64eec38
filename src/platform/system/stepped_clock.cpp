/*
 * Computes the time from a fixed start plus the summed steps.
 */
#include "platform/system/stepped_clock.h"

#include <cmath>

SteppedClock::SteppedClock(std::int64_t startUnixMilliseconds, int utcOffsetSeconds)
    : startUnixMilliseconds_(startUnixMilliseconds), utcOffsetSeconds_(utcOffsetSeconds) {}

std::int64_t SteppedClock::unixMilliseconds() const {
  // Rounds the total, not each step: two 1/60 s steps give 33 ms, not 32.
  return startUnixMilliseconds_ + static_cast<std::int64_t>(std::floor(elapsedSeconds_ * 1000));
}
