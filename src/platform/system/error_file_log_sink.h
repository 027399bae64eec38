#pragma once
#include <cstddef>
#include <filesystem>

#include "platform/system/log_sink.h"

// Keeps the error lines in a small file (the data directory's errors.log), so that a fault met
// on a player's phone after start-up, when the engine log is off, can still be read afterwards.
// Only the last `maxBytes` or so are kept: older lines go first, whole.
class ErrorFileLogSink : public LogSink {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 64 * 1024;

  explicit ErrorFileLogSink(std::filesystem::path file, std::size_t maxBytes = kDefaultMaxBytes);
  const std::filesystem::path& file() const { return file_; }
  // Appends an error line; other levels are not kept. A file that cannot be written loses the
  // line here only: standard error has it too.
  void Write(LogLevel level, std::string_view line) override;

 private:
  void trim() const;

  std::filesystem::path file_;
  std::size_t maxBytes_;
};
