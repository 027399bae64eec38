/*
 * Passes each line to a shared list of sinks, in the order they were added. The list starts with a
 * standard error sink.
 */
#include "platform/system/log.h"

#include <algorithm>

#include "platform/system/stderr_log_sink.h"

std::vector<std::shared_ptr<LogSink>>& Log::sinks() {
  // Built on first use, so a line logged while other static objects are being constructed still
  // finds its sink.
  static std::vector<std::shared_ptr<LogSink>> list{std::make_shared<StderrLogSink>()};
  return list;
}

void Log::Write(LogLevel level, std::string_view line) {
  if (!enabled && level != LogLevel::Error) return;
  for (const auto& sink : sinks()) sink->Write(level, line);
}

std::string Log::FormatArgs(std::string_view format, fmt::format_args args) {
  try {
    return fmt::vformat(format, args);
  } catch (const fmt::format_error& e) {
    return std::string(format) + " (bad log format: " + e.what() + ")";
  }
}

// Duplicates are not looked for: a sink added twice gets each line twice.
void Log::AddSink(std::shared_ptr<LogSink> sink) { sinks().push_back(std::move(sink)); }

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& list = sinks();
  // Compares pointers and removes every entry for this sink; an absent one changes nothing.
  list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

void Log::ClearSinks() { sinks().clear(); }
