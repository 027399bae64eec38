#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/system/log_sink.h"

// The engine log. Lines go to every sink while `enabled` is on; start-up switches it off. Error
// lines go to every sink whatever `enabled` says: a fault must never pass unseen.
// Format() takes run-time formats with indexed placeholders ("nihao {0}").
class Log {
 public:
  static inline bool enabled = true;

  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    return FormatArgs(format, fmt::make_format_args(args...));
  }
  // A bad format gives the format text itself with a note, never an exception.
  static std::string FormatArgs(std::string_view format, fmt::format_args args);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Standard error is the only sink until this is called.
  static void ClearSinks();
  // Every sink, in the order lines reach them, so that a run can set them aside and put them
  // back.
  static std::vector<std::shared_ptr<LogSink>> currentSinks() { return sinks(); }
  static void SetSinks(std::vector<std::shared_ptr<LogSink>> list) { sinks() = std::move(list); }

 private:
  static std::vector<std::shared_ptr<LogSink>>& sinks();
};
