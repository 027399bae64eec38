#pragma once
#include "platform/system/clock.h"

// The machine's clock and its local time zone (TZ, else the system's zone).
class SystemClock : public Clock {
 public:
  std::int64_t unixMilliseconds() const override;
  int utcOffsetSecondsAt(std::int64_t unixMilliseconds) const override;
};
