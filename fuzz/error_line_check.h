#pragma once
#include <cstddef>
#include <string_view>

#include "platform/system/log_sink.h"

// The promise every loader makes about its refusal: one line, naming the file and the place,
// with whatever it quotes of the bad value cut short. Installed as the only log sink of a fuzz
// run, it ends the run on an error line that breaks the promise, so that the input is kept.
class ErrorLineCheck : public LogSink {
 public:
  // Room for a file name, the deepest JSON path a loader accepts and a quoted value; a line
  // longer than this quotes more of the input than it should.
  static constexpr std::size_t kLongest = 2000;

  // Silences the engine log (a fuzz run refuses millions of inputs) but for this check.
  static void Install();
  // Aborts, printing the line, when it is not one line or is longer than kLongest.
  static void Check(std::string_view line);

  void Write(LogLevel level, std::string_view line) override;
};
