/*
 * Prints each log line to standard error, with a tag for warnings and errors.
 */
#include "platform/system/stderr_log_sink.h"

#include <cstdio>

void StderrLogSink::Write(LogLevel level, std::string_view line) {
  const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a null, so the length is passed explicitly.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}
