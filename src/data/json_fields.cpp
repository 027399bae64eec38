/*
 * Reads typed values out of a JSON object by key and remembers which keys were asked for. The read
 * overloads go through find, which notes the key, then check the JSON type before touching the
 * field. Range overloads build on the plain ones and check the field afterwards. unread compares
 * the object's keys with the noted ones, so it means something only once the reads are done. The
 * object is held by reference and must outlive the reader.
 */
#include "data/json_fields.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/system/json_text.h"

namespace {

[[noreturn]] void Fail(std::string_view key, std::string_view expected, const nlohmann::json& got) {
  throw std::runtime_error(fmt::format("{}: expected {}, got {}", key, expected, JsonFields::Describe(got)));
}

template <class Int>
Int ReadInteger(std::string_view key, const nlohmann::json& value, std::string_view expected) {
  // A number written with a fraction or exponent is refused even when whole: 3.0 is not an integer
  // here.
  if (!value.is_number_integer()) Fail(key, "an integer", value);
  constexpr auto low = std::numeric_limits<Int>::min();
  constexpr auto high = std::numeric_limits<Int>::max();
  // The parser keeps non-negative integers as unsigned, so these are compared unsigned; read as
  // signed, a value above the 64-bit signed maximum could turn negative and pass. For a 32-bit
  // field, 3000000000 exceeds 2147483647 and fails.
  const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(high)
                                               : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
  if (!fits) Fail(key, expected, value);
  return value.get<Int>();
}

template <class Number>
void RequireRange(std::string_view key, Number value, Number min, Number max) {
  // Written so that a value that is not a number (NaN) fails too.
  if (!(value >= min && value <= max))
    throw std::runtime_error(fmt::format("{}: expected {} to {}, got {}", key, min, max, value));
}

}  // namespace

const nlohmann::json* JsonFields::find(std::string_view key) const {
  // Noted before the lookup, so asking for an absent key is no error.
  asked_.emplace(key);
  auto found = object_.find(key);
  return found != object_.end() ? &*found : nullptr;
}

void JsonFields::read(std::string_view key, std::int32_t& field) const {
  if (const nlohmann::json* value = find(key)) field = ReadInteger<std::int32_t>(key, *value, "a 32-bit integer");
}

void JsonFields::read(std::string_view key, std::int64_t& field) const {
  if (const nlohmann::json* value = find(key)) field = ReadInteger<std::int64_t>(key, *value, "a 64-bit integer");
}

void JsonFields::read(std::string_view key, float& field) const {
  const nlohmann::json* value = find(key);
  if (!value) return;
  // Whole numbers are accepted too: 3 reads as 3.0.
  if (!value->is_number()) Fail(key, "a number", *value);
  field = value->get<float>();
}

void JsonFields::read(std::string_view key, bool& field) const {
  const nlohmann::json* value = find(key);
  if (!value) return;
  if (!value->is_boolean()) Fail(key, "true or false", *value);
  field = value->get<bool>();
}

void JsonFields::read(std::string_view key, std::string& field) const {
  const nlohmann::json* value = find(key);
  if (!value) return;
  if (!value->is_string()) Fail(key, "a string", *value);
  field = value->get<std::string>();
}

void JsonFields::read(std::string_view key, std::int32_t& field, std::int32_t min, std::int32_t max) const {
  read(key, field);
  // Checks the field, not the JSON value, so an absent key is held to the range as well: a field
  // left at 0 with a minimum of 1 throws "got 0". On a throw the field already holds the refused
  // value.
  RequireRange(key, field, min, max);
}

void JsonFields::read(std::string_view key, float& field, float min, float max) const {
  read(key, field);
  RequireRange(key, field, min, max);
}

std::vector<std::string> JsonFields::unread() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object_.items())
    if (!asked_.count(key)) keys.push_back(key);
  return keys;
}

nlohmann::json JsonFields::Parse(std::string_view text, std::string_view file) { return JsonText::Parse(text, file); }

std::string JsonFields::Describe(const nlohmann::json& value) { return JsonText::Quote(value); }
