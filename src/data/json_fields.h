#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Reads typed fields out of one JSON object, for the tuning tables and the stored player
// record. A field of the wrong type throws std::runtime_error "<key>: expected ..., got <value>".
class JsonFields {
 public:
  // A field the object lacks is left as it was (zero or false in a new record).
  explicit JsonFields(const nlohmann::json& object) : object_(object) {}

  void read(std::string_view key, std::int32_t& field) const;
  void read(std::string_view key, std::int64_t& field) const;
  void read(std::string_view key, float& field) const;
  void read(std::string_view key, bool& field) const;
  void read(std::string_view key, std::string& field) const;
  // The same, and a value outside [min, max] throws "<key>: expected <min> to <max>, got <value>".
  void read(std::string_view key, std::int32_t& field, std::int32_t min, std::int32_t max) const;
  void read(std::string_view key, float& field, float min, float max) const;

  // The keys of the object that no read asked for, in the object's order: a misspelt field
  // would otherwise leave its value silently at zero.
  std::vector<std::string> unread() const;

  // The text as JSON; throws JsonTextError (a std::runtime_error) "<file>: not valid JSON at
  // line L, column C: <why>" or "<file>: nesting deeper than N".
  static nlohmann::json Parse(std::string_view text, std::string_view file);
  // A value as it would be written, cut short if long, for error lines.
  static std::string Describe(const nlohmann::json& value);

 private:
  // The value under `key`, or null when it is absent.
  const nlohmann::json* find(std::string_view key) const;

  const nlohmann::json& object_;
  mutable std::set<std::string, std::less<>> asked_;
};
