#include "platform/system/system_clock.h"

#include <chrono>
#include <ctime>

std::int64_t SystemClock::unixMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::utcOffsetSecondsAt(std::int64_t unixMilliseconds) const {
  // localtime_r reads TZ afresh after tzset, so a zone changed while running is honoured.
  tzset();
  std::int64_t secondsSinceEpoch = unixMilliseconds / 1000;
  if (unixMilliseconds % 1000 < 0) --secondsSinceEpoch;
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}
