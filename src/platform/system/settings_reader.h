#pragma once
// Reads one settings file of assets/Settings/: a JSON object of named fields, some of which may
// hold named objects of their own. It brings in the JSON library, so only the settings loaders
// include it.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/vec.h"
#include "platform/system/settings_error.h"

// Every failure throws a SettingsError "<file>: <field>: <what was expected>", the field named
// by its path ("materials.Tile.bounciness"). Fields marked secret (keys, unit ids) never have
// their value quoted, so an error line cannot leak one.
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
  // A list of two numbers, each from -limit to limit.
  Vec2 Vector(const std::string& field, Vec2 fallback, float limit);
  // A field of named objects ({"Tile": {...}, "Board": {...}}): `read(name, object)` reads each
  // one with a reader of its own, which then rejects what it did not ask for.
  template <class Read>
  void Objects(const std::string& field, Read read);
  // Fails on a field that no call above asked for: a misspelt name would otherwise go unseen.
  void RejectUnknownFields() const;

 private:
  SettingsReader(const nlohmann::json& object, std::string fileName, std::string path);
  static void LogSettingsError(const SettingsError& error);
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
  const nlohmann::json* Find(const std::string& field);

  nlohmann::json root_;
  std::string fileName_;
  std::string path_;  // "field." for a reader of a nested object, else empty
  std::set<std::string> known_;
};

template <class Read>
void SettingsReader::Objects(const std::string& field, Read read) {
  const nlohmann::json* v = Find(field);
  if (!v) return;
  if (!v->is_object()) Fail(field, "expected an object of named objects");
  for (const auto& [name, object] : v->items()) {
    if (!object.is_object()) Fail(field + "." + name, "expected an object");
    SettingsReader inner(object, fileName_, path_ + field + "." + name + ".");
    read(name, inner);
    inner.RejectUnknownFields();
  }
}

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
