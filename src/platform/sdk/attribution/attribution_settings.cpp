/*
 * Turns settings text into the developer key; the unknown-field check must stay last, because it
 * accepts only names that an earlier read asked for.
 */
#include "platform/sdk/attribution/attribution_settings.h"

#include "platform/system/settings_reader.h"

AttributionSettings AttributionSettings::Parse(std::string_view text, const std::string& fileName) {
  SettingsReader r(text, fileName);
  AttributionSettings s;
  s.developerKey = r.Secret("developerKey");
  r.RejectUnknownFields();
  return s;
}

std::optional<AttributionSettings> AttributionSettings::Load(const std::string& path) {
  return SettingsReader::Load<AttributionSettings>(path);
}
