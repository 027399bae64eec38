/*
 * Searches each captured line separately, so text spanning two lines is not found.
 */
#include "platform/testing/capture_log_sink.h"

bool CaptureLogSink::Contains(std::string_view text) const {
  for (const Line& l : lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}
