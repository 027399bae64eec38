/*
 * Reads a settings text with one secret field. Parse lets a SettingsError reach its caller, while
 * Load logs it and returns nothing, the same result as for a file that could not be read.
 */
#include "platform/attribution_settings.h"

#include "platform/log.h"
#include "platform/settings_reader.h"

AttributionSettings AttributionSettings::Parse(std::string_view text, const std::string& fileName) {
  SettingsReader r(text, fileName);
  AttributionSettings s;
  s.developerKey = r.Secret("developerKey");
  r.RejectUnknownFields();
  return s;
}

std::optional<AttributionSettings> AttributionSettings::Load(const std::string& path) {
  std::optional<std::string> text = SettingsReader::ReadFile(path);
  if (!text) return std::nullopt;
  try {
    return Parse(*text, path);
  } catch (const SettingsError& e) {
    Log::Error(e.what());
    return std::nullopt;
  }
}
