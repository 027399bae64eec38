/*
 * Picks recorded events by exact name and returns copies, leaving the record untouched.
 */
#include "platform/testing/capture_attribution.h"

std::vector<CaptureAttribution::Event> CaptureAttribution::Named(const std::string& name) const {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.name == name) out.push_back(e);
  return out;
}
