#pragma once
#include "platform/system/clock.h"

// A clock that stands still until told to move, in a zone with a fixed distance from UTC
// (no daylight saving). For tests and headless runs that must give the same dates every time.
class FixedClock : public Clock {
 public:
  // Reads `local` (dayOfYear and weekday ignored) in a zone `utcOffsetSeconds` east of UTC.
  explicit FixedClock(const DateTime& local = {}, int utcOffsetSeconds = 0);

  std::int64_t unixMilliseconds() const override { return unixMilliseconds_; }
  int utcOffsetSecondsAt(std::int64_t) const override { return utcOffsetSeconds_; }

  void SetLocalTime(const DateTime& local);
  void SetUnixMilliseconds(std::int64_t value) { unixMilliseconds_ = value; }
  // Moves the clock to another zone: the instant stays, the local reading changes.
  void SetUtcOffsetSeconds(int seconds) { utcOffsetSeconds_ = seconds; }
  // Moves time on (or back, when negative); whole days and years roll over as a calendar does.
  void AdvanceSeconds(double seconds);
  void AdvanceMilliseconds(std::int64_t milliseconds) { unixMilliseconds_ += milliseconds; }

 private:
  std::int64_t unixMilliseconds_ = 0;
  int utcOffsetSeconds_ = 0;
};
