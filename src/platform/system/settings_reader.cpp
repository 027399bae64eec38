/*
 * Reads a JSON object of settings into typed, checked values and turns a bad field into a
 * SettingsError of one line. A reader is made from text, or from an object already parsed, and is
 * then asked for fields one by one through its getters. Each getter looks its field up through
 * Find, which also notes the name in known_. RejectUnknownFields compares the object with those
 * names, so it must come after the last getter.
 */
#include "platform/system/settings_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "platform/system/json_text.h"
#include "platform/system/log.h"

namespace {
// The kind of a value, without its content.
std::string KindOf(const nlohmann::json& v) {
  if (v.is_string()) return "a text";
  if (v.is_boolean()) return "true or false";
  if (v.is_null()) return "null";
  if (v.is_number()) return "a number";
  return v.is_array() ? "a list" : "an object";
}

// Lists and objects are only named by kind, which keeps the error line short.
std::string Describe(const nlohmann::json& v) {
  if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
  if (v.is_string()) return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return KindOf(v);
}

template <class N>
std::string RangeText(const char* kind, N min, N max) {
  // A max equal to the type's largest value counts as no upper limit: 1 to INT_MAX reads "an
  // integer of at least 1".
  if (max == std::numeric_limits<N>::max()) return fmt::format("{} of at least {}", kind, min);
  return fmt::format("{} from {} to {}", kind, min, max);
}
}  // namespace

SettingsReader::SettingsReader(std::string_view text, std::string fileName) : fileName_(std::move(fileName)) {
  try {
    root_ = JsonText::Parse(text, fileName_);
  } catch (const JsonTextError& e) {
    throw SettingsError(e.what());
  }
  if (!root_.is_object())
    throw SettingsError(fmt::format("{}: expected an object of settings, got {}", fileName_, KindOf(root_)));
}

// The path goes straight before the field name in errors, so it must end in its own separator:
// "a." and "b" give "a.b".
SettingsReader::SettingsReader(const nlohmann::json& object, std::string fileName, std::string path)
    : root_(object), fileName_(std::move(fileName)), path_(std::move(path)) {}

std::optional<std::string> SettingsReader::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(fmt::format("{}: cannot be read", path));
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file gives an empty text, not nullopt, and the parser then refuses it.
  text << in.rdbuf();
  return text.str();
}

// Error lines pass the log's switch, so a file read after start-up switched it off is still told.
void SettingsReader::LogSettingsError(const SettingsError& error) { Log::Error(error.what()); }

// Always throws; the getters rely on that when they use the value after a failed check.
void SettingsReader::Fail(const std::string& field, const std::string& message) const {
  throw SettingsError(fmt::format("{}: {}", fileName_, JsonText::Printable(path_ + field + ": " + message)));
}

// A field set to null is found, not missing, so the getters refuse it instead of falling back.
const nlohmann::json* SettingsReader::Find(const std::string& field) {
  known_.insert(field);
  auto it = root_.find(field);
  return it == root_.end() ? nullptr : &*it;
}

std::string SettingsReader::Secret(const std::string& field) {
  const nlohmann::json* v = Find(field);
  if (!v) Fail(field, "missing; expected a non-empty text");
  // Names only the kind of a wrong value, so that a misplaced secret stays out of the message.
  if (!v->is_string() || v->get_ref<const std::string&>().empty())
    Fail(field, "expected a non-empty text, got " + (v->is_string() ? std::string("an empty text") : KindOf(*v)));
  return v->get<std::string>();
}

std::string SettingsReader::Text(const std::string& field, std::string fallback) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  if (!v->is_string()) Fail(field, "expected a text, got " + Describe(*v));
  return v->get<std::string>();
}

float SettingsReader::Number(const std::string& field, float fallback, float min, float max) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  // NaN fails both comparisons below, so a value that is not a number is refused there too.
  double n = v->is_number() ? v->get<double>() : std::nan("");
  if (!(n >= min && n <= max)) Fail(field, "expected " + RangeText("a number", min, max) + ", got " + Describe(*v));
  return static_cast<float>(n);
}

int SettingsReader::Integer(const std::string& field, int fallback, int min, int max) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  // 3.0 is refused, since the library stores it as a floating-point number.
  bool ok = v->is_number_integer() && v->get<long long>() >= min && v->get<long long>() <= max;
  if (!ok) Fail(field, "expected " + RangeText("an integer", min, max) + ", got " + Describe(*v));
  return v->get<int>();
}

Vec2 SettingsReader::Vector(const std::string& field, Vec2 fallback, float limit) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  auto within = [limit](const nlohmann::json& n) { return n.is_number() && std::abs(n.get<double>()) <= limit; };
  // The size is checked before the elements are indexed.
  if (!v->is_array() || v->size() != 2 || !within((*v)[0]) || !within((*v)[1]))
    Fail(field, fmt::format("expected a list of 2 numbers from {} to {}, got {}", -limit, limit, Describe(*v)));
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

void SettingsReader::RejectUnknownFields() const {
  for (const auto& [name, value] : root_.items())
    if (!known_.count(name)) Fail(name, "not a known setting");
}
