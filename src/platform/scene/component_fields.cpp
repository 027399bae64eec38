/*
 * Holds the JSON checks and conversions that several field codecs share, and the wording of bad
 * values in their error lines. Bad input ends in the reader's Fail, which never returns, so the
 * code after a check relies on it.
 */
#include "platform/scene/component_fields.h"

#include <cstdlib>

std::string JsonTypeName(const nlohmann::json& value) {
  // A long text is cut so that the error stays one readable line.
  constexpr std::size_t kLongest = 40;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // A 50-byte text keeps its first 37 bytes plus "...", which makes 40 inside the quotes.
    return "\"" + (text.size() > kLongest ? text.substr(0, kLongest - 3) + "..." : text) + "\"";
  }
  if (value.is_number() || value.is_boolean() || value.is_null()) return value.dump();
  return value.is_array() ? "a list" : "an object";
}

std::vector<float> ReadNumbers(const nlohmann::json& v, FieldReader& r, std::size_t min, std::size_t max) {
  std::string expected = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
  // Both bounds are inclusive. The vector codecs index the result without checking, relying on at
  // least `min` numbers.
  if (!v.is_array() || v.size() < min || v.size() > max)
    r.Fail("expected a list of " + expected + " numbers, got " + JsonTypeName(v));
  std::vector<float> out;
  for (const auto& n : v) {
    if (!n.is_number()) r.Fail("expected a list of " + expected + " numbers, got " + JsonTypeName(n) + " in it");
    out.push_back(n.get<float>());
  }
  return out;
}

Color ReadColor(const nlohmann::json& v, FieldReader& r) {
  std::string text = v.is_string() ? v.get<std::string>() : "";
  bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!ok) r.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonTypeName(v));
  // Channel i starts at character 1 + 2 * i: in "#ff8000" channel 1 reads "80", which is 128.
  auto channel = [&](int i) { return int(std::strtol(text.substr(1 + 2 * i, 2).c_str(), nullptr, 16)); };
  return Color::FromBytes(channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 255);
}
