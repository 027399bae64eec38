/*
 * Appends level-tagged lines to one file held open for the sink's life, flushing each; if opening
 * failed, every write does nothing.
 */
#include "platform/system/file_log_sink.h"

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
  if (!file_) return;
  const char* tag = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
  std::fprintf(file_, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
  std::fflush(file_);
}
