#pragma once
#include <string>
#include <string_view>

#include "platform/system/log.h"

// The game's time-stamped log lines: "[hh:mm:ss] :" and the text, through the engine log. While
// the engine log is off (start-up switches it off) nothing is formatted at all.
class GGLog {
 public:
  static void Log(std::string_view str);
  template <class... Args>
  static void LogFormat(std::string_view str, const Args&... args) {
    if (!::Log::enabled) return;
    ::Log::Info(::Log::FormatArgs(Stamped(str), fmt::make_format_args(args...)));
  }
  // The highlighted line, wrapped in the console's yellow colour tags.
  static void LogY(std::string_view str);
  static void LogWarning(std::string_view str);
  static void LogError(std::string_view str);
  static void LogFrameWarning(std::string_view str);

  // Fills {0}, {1}, ... for the lines that log a formatted text with LogY.
  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    if (!::Log::enabled) return {};
    return ::Log::Format(format, args...);
  }

  // The local time of day on the 12-hour clock without AM/PM, "hh:mm:ss".
  static std::string TimeStamp();

 private:
  static std::string Stamped(std::string_view str);
};
