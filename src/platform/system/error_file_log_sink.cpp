#include "platform/system/error_file_log_sink.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

ErrorFileLogSink::ErrorFileLogSink(std::filesystem::path file, std::size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

void ErrorFileLogSink::Write(LogLevel level, std::string_view line) {
  if (level != LogLevel::Error) return;
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  {
    // Opened per line: errors are rare, and a crash right after one keeps it.
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) return;
    out << line << '\n';
  }
  trim();
}

// Past the limit the file is cut to three quarters of it at a line start, so that it is
// rewritten once in many lines rather than on each one.
void ErrorFileLogSink::trim() const {
  std::error_code error;
  const auto size = std::filesystem::file_size(file_, error);
  if (error || size <= maxBytes_) return;
  std::string text;
  {
    std::ifstream in(file_, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t start = text.size() - maxBytes_ * 3 / 4;
  const std::size_t lineStart = text.find('\n', start);
  start = lineStart == std::string::npos ? text.size() : lineStart + 1;
  std::ofstream out(file_, std::ios::trunc | std::ios::binary);
  out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
}
