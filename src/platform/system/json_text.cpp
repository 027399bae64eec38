#include "platform/system/json_text.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

namespace {

using Json = nlohmann::json;

struct Problem {
  std::size_t byte;  // 0-based offset of the text at fault
  std::string message;
};

struct Place {
  std::size_t line;
  std::size_t column;
};

Place PlaceOf(std::string_view text, std::size_t byte) {
  Place place{1, 1};
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The library keeps only doubles: a number beyond their range would stop it with an exception of
// another kind, which names no place.
std::optional<Problem> CheckNumber(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && InNumber(text[i])) ++i;
  const std::string number(text.substr(start, i - start));
  --i;
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) return Problem{start, "number out of range"};
  return std::nullopt;
}

// One pass outside strings: the first bracket past the depth bound, or the first number out of
// range. Syntax is left to the library.
std::optional<Problem> Scan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return Problem{i, fmt::format("nesting deeper than {}", maxDepth)};
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (StartsNumber(c)) {
      if (auto problem = CheckNumber(text, i)) return problem;
    }
  }
  return std::nullopt;
}

// The library's reason without its tag, its place (given in ours) or the text it read last.
std::string Reason(const Json::parse_error& e) {
  std::string what = e.what();
  if (std::size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  if (std::size_t last = what.find("; last read"); last != std::string::npos) what.erase(last);
  return what;
}

[[noreturn]] void Fail(std::string_view text, std::string_view file, const Problem& problem) {
  if (problem.message.rfind("nesting", 0) == 0) throw JsonTextError(file, problem.message);
  const Place place = PlaceOf(text, problem.byte);
  throw JsonTextError(
      file, fmt::format("not valid JSON at line {}, column {}: {}", place.line, place.column, problem.message));
}

// Writes `value` into `out` until `out` holds more than `limit` characters. Each level adds at
// least one character, so the recursion is never deeper than the limit.
void QuoteInto(const Json& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return;
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      out += Json(it.key().substr(0, limit + 1)).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ':';
      QuoteInto(it.value(), out, limit);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      QuoteInto(*it, out, limit);
    }
    out += ']';
  } else if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    out += Json(s.substr(0, limit + 1)).dump(-1, ' ', false, Json::error_handler_t::replace);
  } else {
    out += value.dump();
  }
}

}  // namespace

Json JsonText::Parse(std::string_view text, std::string_view file, int maxDepth) {
  const std::optional<Problem> found = Scan(text, maxDepth);
  try {
    Json document = Json::parse(text.begin(), text.end());
    if (found) Fail(text, file, *found);
    return document;
  } catch (const Json::parse_error& e) {
    // e.byte counts from 1; a syntax error before what the scan found comes first.
    const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    if (found && found->byte < byte) Fail(text, file, *found);
    Fail(text, file, Problem{byte, Reason(e)});
  } catch (const Json::exception& e) {
    if (found) Fail(text, file, *found);
    throw JsonTextError(file, fmt::format("not valid JSON: {}", e.what()));
  }
}

std::string JsonText::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      out += c;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
    }
  }
  return out;
}

std::string JsonText::Quote(const Json& value, std::size_t length) {
  std::string out;
  QuoteInto(value, out, length);
  if (out.size() > length) out = out.substr(0, length) + "...";
  return out;
}
