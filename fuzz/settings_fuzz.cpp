// The input as each settings file of Settings/, read as start-up reads it: settings or one
// SettingsError line; physics falls back to its defaults by itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/link_settings.h"
#include "error_line_check.h"
#include "platform/physics/physics_settings.h"
#include "platform/sdk/ads/ad_settings.h"
#include "platform/sdk/attribution/attribution_settings.h"
#include "platform/system/settings_error.h"

namespace {

template <class Parse>
void Refused(Parse parse) {
  try {
    parse();
  } catch (const SettingsError& e) {
    ErrorLineCheck::Check(e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ErrorLineCheck::Install();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  PhysicsSettings::FromText(text, "Settings/physics.json", &error);
  Refused([&] { AdSettings::Parse(text, "Settings/ads.json"); });
  Refused([&] { AttributionSettings::Parse(text, "Settings/attribution.json"); });
  Refused([&] { LinkSettings::Parse(text, "Settings/links.json"); });
  return 0;
}
