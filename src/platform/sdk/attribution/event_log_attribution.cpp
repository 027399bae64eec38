/*
 * Turns tracked events into JSON lines and appends them to a file. An event is formatted and
 * stamped as soon as it is tracked, then either written or, before initialization, held in memory.
 * Initialization flushes the held lines in order. Writing opens the file lazily, and a failed open
 * is remembered so later events are dropped quietly.
 */
#include "platform/sdk/attribution/event_log_attribution.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/system/clock.h"
#include "platform/system/log.h"

EventLogAttribution::EventLogAttribution(std::string directory, Clock clock)
    : directory_(std::move(directory)), clock_(std::move(clock)) {
  // The game's clock, so that a run on a fixed step stamps its events in its own time.
  if (!clock_)
    clock_ = [] {
      // The leading :: is needed: inside this class, Clock names the std::function alias, not the
      // game's clock.
      return std::chrono::system_clock::time_point(std::chrono::milliseconds(::Clock::current().unixMilliseconds()));
    };
}

EventLogAttribution::~EventLogAttribution() {
  if (file_) std::fclose(file_);
}

std::string EventLogAttribution::filePath() const { return (std::filesystem::path(directory_) / kFileName).string(); }

std::string EventLogAttribution::FormatUtc(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  auto since = time.time_since_epoch();
  // Floor, not truncation, keeps the milliseconds from going negative before 1970: -1 ms splits
  // into second -1 and 999 ms, giving 23:59:59.999.
  auto secondsPart = floor<seconds>(since);
  auto millis = duration_cast<milliseconds>(since - secondsPart).count();
  std::time_t whole = static_cast<std::time_t>(secondsPart.count());
  std::tm utc{};
  gmtime_r(&whole, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void EventLogAttribution::Initialize() {
  initialized_ = true;
  for (const std::string& line : held_) Write(line);
  held_.clear();
}

void EventLogAttribution::TrackEvent(const std::string& name, const Values& values) {
  // The clock is read here, so an event held until Initialize() keeps the time it was tracked.
  nlohmann::json event = {{"time", FormatUtc(clock_())}, {"name", name}, {"values", values}};
  // Text that is not valid UTF-8 is replaced rather than lost with the whole event.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (initialized_) Write(line);
  else held_.push_back(std::move(line));
}

bool EventLogAttribution::Open() {
  if (file_) return true;
  if (openFailed_) return false;
  std::error_code error;
  // The error is not examined because a directory that could not be made shows up as a failed
  // fopen below.
  std::filesystem::create_directories(directory_, error);
  file_ = std::fopen(filePath().c_str(), "ab");
  if (!file_) {
    openFailed_ = true;  // said once, not once per event
    Log::Error(fmt::format("attribution: {}: cannot be opened for appending; events are not kept", filePath()));
  }
  return file_ != nullptr;
}

void EventLogAttribution::Write(const std::string& line) {
  if (!Open()) return;
  std::string whole = line + '\n';
  if (std::fwrite(whole.data(), 1, whole.size(), file_) != whole.size() || std::fflush(file_) != 0)
    Log::Error(fmt::format("attribution: {}: an event could not be written", filePath()));
}
