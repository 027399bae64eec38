#pragma once
#include <map>
#include <string>

// The attribution and event-tracking layer: named events with text values, for the uploader
// that reports installs and play to the marketing side.
class AttributionSdk {
 public:
  using Values = std::map<std::string, std::string>;

  virtual ~AttributionSdk() = default;
  virtual void SetDeveloperKey(std::string key) = 0;
  // Events tracked before this are kept, in order, and go out when it is called.
  virtual void Initialize() = 0;
  virtual void TrackEvent(const std::string& name, const Values& values) = 0;
};
