#pragma once
#include <cstdint>

// A calendar date and time of day, as a clock reads it in one time zone.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfYear = 1;  // 1..366
  int weekday = 4;    // 0 Sunday .. 6 Saturday (1970-01-01 was a Thursday)

  bool operator==(const DateTime&) const = default;
};
