#pragma once
#include <optional>
#include <string>
#include <string_view>

// assets/Settings/links.json: the web pages the game opens in the player's browser. Addresses
// are never written to the log.
struct LinkSettings {
  std::string privacyUrl;
  std::string termsOfUseUrl;

  // The shipped file; nothing, after one error line naming the file and the field, when it is
  // missing or bad.
  static std::optional<LinkSettings> LoadShipped();
  // Throws a SettingsError that names `fileName` and the field.
  static LinkSettings Parse(std::string_view text, const std::string& fileName);
};
