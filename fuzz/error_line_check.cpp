/*
 * Hands error-level log lines to a check that prints the offending line to stderr and aborts;
 * other levels pass by untouched.
 */
#include "error_line_check.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/system/log.h"

void ErrorLineCheck::Install() {
  Log::enabled = false;
  Log::SetSinks({std::make_shared<ErrorLineCheck>()});
}

void ErrorLineCheck::Check(std::string_view line) {
  const bool oneLine = line.find_first_of("\r\n") == std::string_view::npos;
  if (oneLine && line.size() <= kLongest) return;
  // A string_view need not end in a null, so the precision bounds the read, here to 400
  // characters.
  std::fprintf(stderr, "error line %s (%zu characters): %.*s\n", oneLine ? "too long" : "broken over lines",
               line.size(), static_cast<int>(line.size() < 400 ? line.size() : 400), line.data());
  std::abort();
}

void ErrorLineCheck::Write(LogLevel level, std::string_view line) {
  if (level == LogLevel::Error) Check(line);
}
