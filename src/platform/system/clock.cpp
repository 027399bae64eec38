/*
 * Converts between Unix milliseconds and calendar fields, and prints those fields by pattern.
 * Local time is the instant shifted by its UTC offset and then read through the same UTC calendar
 * code. The clock in use is a plain pointer that falls back to a system clock when null.
 */
#include "platform/system/clock.h"

#include <chrono>

#include "platform/system/system_clock.h"

namespace {

using namespace std::chrono;

Clock* currentClock = nullptr;

// Splits the instant at a floored day boundary, so the time of day is never negative: -1 ms is day
// -1 at 23:59:59.999, which reads 31 December 1969.
DateTime CalendarAt(std::int64_t unixMilliseconds) {
  const sys_time<milliseconds> instant{milliseconds(unixMilliseconds)};
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{instant - day};
  DateTime t;
  t.year = int(date.year());
  t.month = int(unsigned(date.month()));
  t.day = int(unsigned(date.day()));
  t.hour = int(clock.hours().count());
  t.minute = int(clock.minutes().count());
  t.second = int(clock.seconds().count());
  t.millisecond = int(clock.subseconds().count());
  t.dayOfYear = int((day - sys_days{date.year() / January / 1}).count()) + 1;
  t.weekday = int(weekday{day}.c_encoding());
  return t;
}

// Pads the digits only, with the sign outside the width: -5 at width 4 gives -0005. Longer numbers
// are not cut.
void AppendNumber(std::string& out, int value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (int(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Writes the field that a run of `count` letters `letter` names; false if it names none.
bool AppendField(std::string& out, const DateTime& t, char letter, int count) {
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  switch (letter) {
    case 'y':
      if (count == 4) AppendNumber(out, t.year, 4);
      else if (count == 2) AppendNumber(out, ((t.year % 100) + 100) % 100, 2);
      else return false;
      return true;
    case 'f':
      if (count != 3) return false;
      AppendNumber(out, t.millisecond, 3);
      return true;
    case 't':
      if (count != 2) return false;
      out += t.hour < 12 ? "AM" : "PM";
      return true;
    default: break;
  }
  int value = 0;
  switch (letter) {
    case 'M': value = t.month; break;
    case 'd': value = t.day; break;
    case 'H': value = t.hour; break;
    case 'h': value = hour12; break;
    case 'm': value = t.minute; break;
    case 's': value = t.second; break;
    default: return false;
  }
  // A false return makes FormatDate copy the run as it stands. For runs of one or two letters the
  // count is also the minimum width, so month 9 is 9 for M and 09 for MM.
  if (count > 2) return false;
  AppendNumber(out, value, count);
  return true;
}

}  // namespace

std::int64_t Clock::unixSeconds() const {
  return floor<seconds>(sys_time<milliseconds>{milliseconds(unixMilliseconds())}).time_since_epoch().count();
}

DateTime Clock::LocalTimeAt(std::int64_t unixMilliseconds) const {
  return CalendarAt(unixMilliseconds + std::int64_t(utcOffsetSecondsAt(unixMilliseconds)) * 1000);
}

DateTime Clock::UtcTimeAt(std::int64_t unixMilliseconds) { return CalendarAt(unixMilliseconds); }

std::int64_t Clock::UnixMillisecondsOf(const DateTime& utc) {
  // Months carry into years first, so that year_month_day only ever sees a valid month.
  const int monthIndex = utc.month - 1;
  // Division rounds down here, where plain / would round towards zero. Month 13 has index 12,
  // carry 1 and becomes January; month 0 has index -1, carry -1 and becomes December of the year
  // before.
  const int carry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const year_month_day first{year(utc.year + carry), month(unsigned(monthIndex - carry * 12 + 1)), day(1)};
  // Days are added to the first of the month, so day 0 of March 2024 lands on 29 February.
  const sys_days date = sys_days{first} + days(utc.day - 1);
  const auto instant =
      date + hours(utc.hour) + minutes(utc.minute) + seconds(utc.second) + milliseconds(utc.millisecond);
  return duration_cast<milliseconds>(instant.time_since_epoch()).count();
}

std::string Clock::FormatDate(const DateTime& time, std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 8);
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      std::size_t end = i + 1;
      if (end < pattern.size() && pattern[end] == '\'') {
        out += '\'';
        i = end + 1;
        continue;
      }
      while (end < pattern.size() && pattern[end] != '\'') ++end;
      out.append(pattern.substr(i + 1, end - i - 1));
      // An unclosed quote takes the rest of the pattern; i then passes the end and the loop stops.
      i = end + 1;
      continue;
    }
    std::size_t run = i;
    while (run < pattern.size() && pattern[run] == c) ++run;
    const int count = int(run - i);
    if (!AppendField(out, time, c, count)) out.append(pattern.substr(i, count));
    i = run;
  }
  return out;
}

Clock& Clock::current() {
  static SystemClock systemClock;
  return currentClock ? *currentClock : systemClock;
}

void Clock::SetCurrent(Clock* clock) { currentClock = clock; }
