#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/date_time.h"

// Where the game reads the time of day and the date. Injectable so that tests (and the
// headless runs) can pin the calendar: first-login stamps, days played and the log's clock
// all go through Clock::current().
class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t unixMilliseconds() const = 0;
  // The local zone's distance from UTC at that instant, in seconds (east positive).
  virtual int utcOffsetSecondsAt(std::int64_t unixMilliseconds) const = 0;

  DateTime now() const { return LocalTimeAt(unixMilliseconds()); }
  DateTime utcNow() const { return UtcTimeAt(unixMilliseconds()); }
  // Whole seconds since the Unix epoch; the fraction is dropped (floored).
  std::int64_t unixSeconds() const;
  // The local calendar at any instant, for looking a little ahead ("now plus 2 seconds").
  DateTime LocalTimeAt(std::int64_t unixMilliseconds) const;
  // The local time now in `pattern` (see FormatDate).
  std::string Format(std::string_view pattern) const { return FormatDate(now(), pattern); }

  static DateTime UtcTimeAt(std::int64_t unixMilliseconds);
  // The instant whose UTC calendar reads `utc`. Out-of-range fields carry over (month 13 is
  // January of the next year, day 0 the last day of the month before); dayOfYear and weekday
  // are ignored.
  static std::int64_t UnixMillisecondsOf(const DateTime& utc);

  // Patterns: yyyy, yy, MM, M, dd, d, HH, H (24-hour), hh, h (12-hour, 00:30 reads 12),
  // mm, m, ss, s, fff (milliseconds), tt (AM/PM). Text in single quotes is written as it
  // stands ('' is a quote); every other character, and any run of letters that is not one of
  // the above (such as "yyy"), is copied unchanged.
  static std::string FormatDate(const DateTime& time, std::string_view pattern);

  // The clock game code reads: the one set last, else the system clock. Not owned; null
  // goes back to the system clock.
  static Clock& current();
  static void SetCurrent(Clock* clock);
};
