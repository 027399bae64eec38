/*
 * Passes named events to the connected attribution layer and, on Start, loads the settings that
 * let this layer begin work.
 */
#include "core/event_tracker.h"

#include <filesystem>
#include <optional>

#include "platform/resources/resources.h"
#include "platform/scene/component_registry.h"
#include "platform/sdk/attribution/attribution_settings.h"
#include "platform/system/log.h"

namespace {
constexpr const char* kSettings = "Settings/attribution";

std::optional<AttributionSettings> LoadSettings() {
  std::optional<std::filesystem::path> file = Resources::instance().Resolve(kSettings, {".json"});
  if (!file) {
    Log::Error(std::string(kSettings) + ".json: missing; events are kept back until it is shipped");
    return std::nullopt;
  }
  return AttributionSettings::Load(file->string());
}
}  // namespace

void EventTracker::TrackEvent(const std::string& eventName, const std::string& param) {
  // The map is static and shared by all calls, so without this the values of earlier events would
  // go out again with this one.
  keyValuePairs.clear();
  keyValuePairs[eventName] = param;
  if (sdk) sdk->TrackEvent(eventName, keyValuePairs);
}

void EventTracker::Start() {
  if (!sdk) return;
  // Without its key the layer cannot send: it keeps the events instead (the error is logged).
  std::optional<AttributionSettings> settings = LoadSettings();
  if (!settings) return;
  // The key is set before Initialize; with no settings neither call is made and the layer stays
  // uninitialised.
  sdk->SetDeveloperKey(settings->developerKey);
  sdk->Initialize();
}

static const auto registered = ComponentRegistry::Define<EventTracker>("EventTracker");
