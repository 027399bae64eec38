#pragma once
#include <cstdint>

#include "platform/system/clock.h"

// The clock of a run on a fixed frame step: it starts at an instant and moves on by each frame's
// step, so dates, days played and event time stamps follow the game's own time, however fast
// the frames run, and a replay that starts it at the recorded instant reads the same times. Its
// zone keeps the distance from UTC it started with.
class SteppedClock : public Clock {
 public:
  SteppedClock(std::int64_t startUnixMilliseconds, int utcOffsetSeconds);

  std::int64_t unixMilliseconds() const override;
  int utcOffsetSecondsAt(std::int64_t) const override { return utcOffsetSeconds_; }

  void Advance(double seconds) { elapsedSeconds_ += seconds; }
  std::int64_t startUnixMilliseconds() const { return startUnixMilliseconds_; }
  int utcOffsetSeconds() const { return utcOffsetSeconds_; }

 private:
  std::int64_t startUnixMilliseconds_;
  int utcOffsetSeconds_;
  // Summed in seconds rather than in whole milliseconds, so a 1/60 s step does not drift.
  double elapsedSeconds_ = 0;
};
