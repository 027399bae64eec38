#pragma once
// Reads one settings file of assets/Settings/: a JSON object of named fields. It brings in the
// JSON library, so only the settings loaders include it.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/system/settings_error.h"

// Every failure throws a SettingsError "<file>: <field>: <what was expected>". Fields marked
// secret (keys, unit ids) never have their value quoted, so an error line cannot leak one.
class SettingsReader {
 public:
  SettingsReader(std::string_view text, std::string fileName);

  // The whole file as text, or nothing (with the error line logged) when it cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path);
  // Reads and parses a settings file with `Settings::Parse(text, path)`; a file that cannot be
  // read or parsed gives nothing, after its one error line.
  template <class Settings>
  static std::optional<Settings> Load(const std::string& path);

  std::string Secret(const std::string& field);
  std::string Text(const std::string& field, std::string fallback);
  float Number(const std::string& field, float fallback, float min, float max);
  int Integer(const std::string& field, int fallback, int min, int max);
  // Fails on a field that no call above asked for: a misspelt name would otherwise go unseen.
  void RejectUnknownFields() const;

 private:
  static void LogSettingsError(const SettingsError& error);
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
  const nlohmann::json* Find(const std::string& field);

  nlohmann::json root_;
  std::string fileName_;
  std::set<std::string> known_;
};

template <class Settings>
std::optional<Settings> SettingsReader::Load(const std::string& path) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) return std::nullopt;
  try {
    return Settings::Parse(*text, path);
  } catch (const SettingsError& e) {
    LogSettingsError(e);
    return std::nullopt;
  }
}
