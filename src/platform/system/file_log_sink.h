#pragma once
#include <cstdio>
#include <string>

#include "platform/system/log_sink.h"

// Appends every line to a file, flushed per line so that a crash keeps what came before it.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool isOpen() const { return file_ != nullptr; }
  void Write(LogLevel level, std::string_view line) override;

 private:
  std::FILE* file_;
};
