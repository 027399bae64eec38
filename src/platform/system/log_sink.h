#pragma once
#include <string_view>

enum class LogLevel { Info, Warning, Error };

// Where engine log lines go: standard error, a file, a capture for tests.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};
