/*
 * Declares the sink that writes log lines to standard error.
 */
#pragma once
#include "platform/system/log_sink.h"

class StderrLogSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};
