#pragma once
#include <string>
#include <vector>

#include "platform/system/log_sink.h"

// Keeps the lines in memory, for tests to read.
class CaptureLogSink : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override { lines.push_back({level, std::string(line)}); }
  bool Contains(std::string_view text) const;
  std::vector<Line> lines;
};
