#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/sdk/attribution/attribution_sdk.h"

// Reports the game's analytics events (a name and one text) to the attribution layer. The
// component, placed in the first scene, starts the layer with the developer key from
// Settings/attribution.json; events tracked before that wait in the layer and go out then.
class EventTracker : public Component {
 public:
  // Emptied and refilled for every event: each event carries one value, under its own name.
  static inline AttributionSdk::Values keyValuePairs;
  // The layer events go to, owned by the game's start-up (or a test). Events tracked while none
  // is connected go nowhere.
  static inline AttributionSdk* sdk = nullptr;

  static void TrackEvent(const std::string& eventName, const std::string& param);

 protected:
  void Start() override;
};
