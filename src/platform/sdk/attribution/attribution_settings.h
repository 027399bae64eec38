#pragma once
#include <optional>
#include <string>
#include <string_view>

// assets/Settings/attribution.json: the developer key of the attribution layer, never logged.
struct AttributionSettings {
  std::string developerKey;

  // Logs one error line naming the file and the field, and gives nothing, when the file is bad.
  static std::optional<AttributionSettings> Load(const std::string& path);
  // Throws a SettingsError that names `fileName` and the field.
  static AttributionSettings Parse(std::string_view text, const std::string& fileName);
};
