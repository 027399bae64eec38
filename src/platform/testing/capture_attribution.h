#pragma once
#include <string>
#include <vector>

#include "platform/sdk/attribution/attribution_sdk.h"

// Keeps the events in memory, for tests to read.
class CaptureAttribution : public AttributionSdk {
 public:
  struct Event {
    std::string name;
    Values values;
    bool beforeInitialize;  // tracked before Initialize() was called
  };

  void SetDeveloperKey(std::string newKey) override { key = std::move(newKey); }
  void Initialize() override { initialized = true; }
  void TrackEvent(const std::string& name, const Values& values) override {
    events.push_back({name, values, !initialized});
  }

  // The events of that name, in order.
  std::vector<Event> Named(const std::string& name) const;

  std::vector<Event> events;
  std::string key;
  bool initialized = false;
};
