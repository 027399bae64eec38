#pragma once
// Reads one settings file of assets/Settings/: a JSON object of named fields. It brings in the
// JSON library, so only the settings loaders include it.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/settings_error.h"

// Every failure throws a SettingsError "<file>: <field>: <what was expected>". Fields marked
// secret (keys, unit ids) never have their value quoted, so an error line cannot leak one.
class SettingsReader {
 public:
  SettingsReader(std::string_view text, std::string fileName);

  // The whole file as text, or nothing (with the error line logged) when it cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path);

  std::string Secret(const std::string& field);
  std::string Text(const std::string& field, std::string fallback);
  float Number(const std::string& field, float fallback, float min, float max);
  int Integer(const std::string& field, int fallback, int min, int max);
  // Fails on a field that no call above asked for: a misspelt name would otherwise go unseen.
  void RejectUnknownFields() const;

 private:
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
  const nlohmann::json* Find(const std::string& field);

  nlohmann::json root_;
  std::string fileName_;
  std::set<std::string> known_;
};
