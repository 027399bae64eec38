/*
 * Checks calendar arithmetic, time zones and date formatting across a fixed, a stepped and a
 * system clock. The fixed and stepped clocks move when told to, so their tests compare exact
 * times; the system clock is checked through zone rules and a small tolerance. The current clock
 * is a process-wide pointer, so tests that replace it must put it back before their own clock goes
 * out of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/app/application.h"
#include "platform/system/stepped_clock.h"
#include "platform/system/system_clock.h"
#include "platform/testing/fixed_clock.h"
#include "support/engine_globals_guard.h"

namespace {

// Leaves dayOfYear and weekday at their defaults, which is enough for a start time; expected
// values that go through Show need Full.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
  return DateTime{.year = year,
                  .month = month,
                  .day = day,
                  .hour = hour,
                  .minute = minute,
                  .second = second,
                  .millisecond = millisecond};
}

// The calendar fields a clock reports, dayOfYear and weekday included.
DateTime Full(int year, int month, int day, int hour, int minute, int second, int dayOfYear, int weekday) {
  DateTime t = At(year, month, day, hour, minute, second);
  t.dayOfYear = dayOfYear;
  t.weekday = weekday;
  return t;
}

// Comparing this text checks the milliseconds, day of year and weekday together, and a failure
// prints both times readably.
std::string Show(const DateTime& t) {
  return Clock::FormatDate(t, "yyyy-MM-dd HH:mm:ss.fff") + " doy " + std::to_string(t.dayOfYear) + " wd " +
         std::to_string(t.weekday);
}

}  // namespace

TEST(FixedClock, AdvancingRollsDaysMonthsAndYearsLikeACalendar) {
  struct Case {
    DateTime start;
    double seconds;
    DateTime expected;
  };
  // Days of the year count from 1 and weekdays from 0 for Sunday. 1900 is no leap year but 2000
  // is, by the century rule. From 1 March 2023, 366 days lead to 1 March 2024, because 29 February
  // lies between.
  const Case cases[] = {
      {At(2023, 12, 31, 23, 59, 59), 1, Full(2024, 1, 1, 0, 0, 0, 1, 1)},
      {At(2024, 2, 28, 23, 59, 59), 1, Full(2024, 2, 29, 0, 0, 0, 60, 4)},
      {At(2024, 2, 29, 23, 59, 59), 1, Full(2024, 3, 1, 0, 0, 0, 61, 5)},
      {At(2023, 2, 28, 23, 59, 59), 1, Full(2023, 3, 1, 0, 0, 0, 60, 3)},
      {At(1900, 2, 28, 23, 59, 59), 1, Full(1900, 3, 1, 0, 0, 0, 60, 4)},
      {At(2000, 2, 28, 23, 59, 59), 1, Full(2000, 2, 29, 0, 0, 0, 60, 2)},
      {At(2024, 12, 31, 12, 0, 0), 0, Full(2024, 12, 31, 12, 0, 0, 366, 2)},
      {At(2024, 1, 1, 0, 0, 0), -1, Full(2023, 12, 31, 23, 59, 59, 365, 0)},
      {At(2023, 3, 1, 8, 0, 0), 366.0 * 86400, Full(2024, 3, 1, 8, 0, 0, 61, 5)},
      {At(2024, 5, 6, 23, 59, 58), 2, Full(2024, 5, 7, 0, 0, 0, 128, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.start) + " + " + std::to_string(c.seconds));
    // The start is a local time, so the same local result is expected whatever the offset from
    // UTC.
    for (int offset : {0, 5 * 3600 + 1800, -8 * 3600}) {
      FixedClock clock(c.start, offset);
      clock.AdvanceSeconds(c.seconds);
      EXPECT_EQ(Show(clock.now()), Show(c.expected)) << "offset " << offset;
    }
  }
}

TEST(FixedClock, LocalTimeUtcAndUnixSecondsAgree) {
  struct Case {
    DateTime local;
    int offset;
    DateTime utc;
    long long unixSeconds;
  };
  // UTC is local time minus the offset: 00:30 at +2 h is 22:30 the day before. In the last case
  // the time is -0.5 s, which floors to -1 where truncation would give 0.
  const Case cases[] = {
      {At(1970, 1, 1), 0, Full(1970, 1, 1, 0, 0, 0, 1, 4), 0},
      {At(2024, 1, 1, 0, 30), 2 * 3600, Full(2023, 12, 31, 22, 30, 0, 365, 0), 1704061800},
      {At(2023, 12, 31, 20, 0), -5 * 3600, Full(2024, 1, 1, 1, 0, 0, 1, 1), 1704070800},
      // Before 1970 whole seconds are floored, as Unix time is.
      {At(1969, 12, 31, 23, 59, 59, 500), 0,
       [] {
         DateTime t = Full(1969, 12, 31, 23, 59, 59, 365, 3);
         t.millisecond = 500;
         return t;
       }(),
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.local));
    FixedClock clock(c.local, c.offset);
    EXPECT_EQ(Show(clock.utcNow()), Show(c.utc));
    EXPECT_EQ(clock.unixSeconds(), c.unixSeconds);
    EXPECT_EQ(clock.now().hour, c.local.hour);
  }
}

TEST(FixedClock, LookingAheadTwoSecondsBeforeMidnightSeesTheNextDay) {
  FixedClock clock(At(2023, 12, 31, 23, 59, 59));
  EXPECT_EQ(clock.now().dayOfYear, 365);
  // Asks about a later instant without moving the clock: 23:59:59 plus 2000 ms is 00:00:01 on 1
  // January.
  const DateTime ahead = clock.LocalTimeAt(clock.unixMilliseconds() + 2000);
  EXPECT_EQ(ahead.year, 2024);
  EXPECT_EQ(ahead.dayOfYear, 1);
}

TEST(Clock, FormatsDatePatterns) {
  struct Case {
    DateTime time;
    const char* pattern;
    const char* expected;
  };
  // On the 12-hour clock both midnight and noon show as 12. Quoted text is copied without its
  // quotes, a doubled quote gives one quote, and the run yyy comes out unchanged.
  const Case cases[] = {
      {At(2024, 2, 14, 0, 30, 0), "hh:mm:ss", "12:30:00"},
      {At(2024, 2, 14, 13, 5, 9), "hh:mm:ss", "01:05:09"},
      {At(2024, 2, 14, 12, 0, 0), "hh tt", "12 PM"},
      {At(2024, 2, 14, 0, 0, 0), "h tt", "12 AM"},
      {At(2024, 2, 14, 11, 59, 0), "h:mm tt", "11:59 AM"},
      {At(2024, 2, 14, 9, 5, 3), "yyyy-MM-dd HH:mm:ss", "2024-02-14 09:05:03"},
      {At(2005, 3, 4, 7, 8, 9, 45), "d/M/yy H:m:s.fff", "4/3/05 7:8:9.045"},
      {At(2005, 3, 4), "'Day' d, yyy", "Day 4, yyy"},
      {At(2005, 3, 4), "dd''MM", "04'03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Clock::FormatDate(c.time, c.pattern), c.expected);
  }
  // Format uses the clock's local time, so the one-hour offset must not shift the result.
  FixedClock clock(At(2024, 2, 14, 0, 30, 0), 3600);
  EXPECT_EQ(clock.Format("yyyy-MM-dd hh:mm:ss"), "2024-02-14 12:30:00");
}

TEST(Clock, CurrentIsTheInjectedClockElseTheSystemClock) {
  FixedClock fixed(At(2024, 2, 14, 8, 0, 0));
  Clock::SetCurrent(&fixed);
  EXPECT_EQ(&Clock::current(), &fixed);
  fixed.AdvanceSeconds(60);
  EXPECT_EQ(Clock::current().now().minute, 1);
  // Null brings back the system clock, and also drops the pointer to the local clock before that
  // is destroyed.
  Clock::SetCurrent(nullptr);
  EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::current()), nullptr);
}

TEST(SteppedClock, MovesOnlyWithItsStepsAndKeepsItsZone) {
  // The fields are read as UTC here, so with an offset of 3600 the clock starts at 23:59:59 local
  // time, one second before the new year.
  const std::int64_t start = Clock::UnixMillisecondsOf(At(2024, 12, 31, 22, 59, 59));
  SteppedClock clock(start, 3600);
  EXPECT_EQ(Show(clock.now()), Show(Full(2024, 12, 31, 23, 59, 59, 366, 2)));
  // Sixty steps of a sixtieth make one second, not the 0.96 s of sixty whole 16 ms.
  for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60);
  // Exact although 1/60 has no exact binary form: neither the fractions of a millisecond nor the
  // rounding may lose one.
  EXPECT_EQ(clock.unixMilliseconds(), start + 1000);
  EXPECT_EQ(Show(clock.now()), Show(Full(2025, 1, 1, 0, 0, 0, 1, 3)));
  EXPECT_EQ(Show(clock.utcNow()), Show(Full(2024, 12, 31, 23, 0, 0, 366, 2)));
}

TEST(SteppedClock, ARunOnAFixedStepReadsItsOwnClockStartedFromTheOneBefore) {
  FixedClock before(At(2024, 6, 1, 12, 0, 0), -7200);
  // Declared after the clock it installs, so it is destroyed first and the global never refers to
  // a dead clock.
  EngineGlobalsGuard globals;
  globals.SetClock(before);
  {
    AppOptions options;
    options.headless = true;
    options.fixedDeltaTime = 0.25f;
    Application app(options);
    ASSERT_TRUE(app.Open());
    for (int i = 0; i < 4; ++i) app.Step(5.f);  // the frame time measured is not the step
    // Four steps of 0.25 s make one second. The start and the -2 h zone come from the earlier
    // clock, hence 14 h UTC, while that clock itself stays at noon.
    EXPECT_EQ(Show(Clock::current().now()), Show(Full(2024, 6, 1, 12, 0, 1, 153, 6)));
    EXPECT_EQ(Clock::current().utcNow().hour, 14);
    EXPECT_EQ(Show(before.now()), Show(Full(2024, 6, 1, 12, 0, 0, 153, 6)));
  }
  // The application is gone by now, and the clock that was current before it is current again.
  EXPECT_EQ(&Clock::current(), &before);
}

TEST(SystemClock, FollowsTheZoneAndTheMachineTime) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv. An empty optional means the
  // variable was not set, which is restored with unsetenv and not with an empty value.
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  struct Case {
    // POSIX offsets count westwards, so JST-9 is nine hours ahead of UTC. Both instants in the
    // table are 12:00 UTC, one in July and one in January.
    const char* zone;
    long long unixSeconds;
    int localHour;
  };
  // POSIX zone rules, so that no zone database is needed.
  const Case cases[] = {
      {"UTC0", 1719835200, 12},
      {"JST-9", 1719835200, 21},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1719835200, 14},  // summer time
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1705320000, 13},
      {"EST5", 1705320000, 7},
  };
  SystemClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    // There is no tzset call before this, so the clock has to pick up the changed zone itself.
    EXPECT_EQ(clock.LocalTimeAt(c.unixSeconds * 1000).hour, c.localHour);
  }
  if (previous) setenv("TZ", previous->c_str(), 1);
  else unsetenv("TZ");
  // Makes the C library reread the restored variable, so that later tests see the old zone.
  tzset();
  EXPECT_LE(std::llabs(clock.unixSeconds() - static_cast<long long>(std::time(nullptr))), 5);
}
