/*
 * Reads stored preference texts strictly and words the complaint when one does not fit. Integer,
 * Boolean and Line return a value that can be used in every case, with a problem text only when a
 * stored text was rejected, so a caller may show the value without testing for failure. Line and
 * Quoted both walk the text one UTF-8 sequence at a time, so their limits count code points, not
 * bytes.
 */
#include "app/pref_check.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace {

// Counts characters of the stored text, so escapes can make the quoted result longer than this.
constexpr int kQuotedCharacters = 32;

// The length of the UTF-8 sequence that `text` starts with; 0 when it starts with none (a stray
// or missing continuation byte, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t SequenceLength(std::string_view text) {
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The text must not be empty: the lead byte is read before any length test.
  unsigned char lead = byte(0);
  // Leads 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms,
  // so both groups give 0. For example, 0xC3 gives 2 and 0xE2 gives 3.
  std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  if (length < 3) return length;
  unsigned char second = byte(1);
  // Some leads narrow the range of the second byte: ED A0 80 would be the surrogate U+D800 and F4
  // 90 80 80 would be U+110000, so both give 0.
  bool outside = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
                 (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90);
  return outside ? 0 : length;
}

// Controls: C0, DEL and C1 (U+0080 to U+009F, two bytes from 0xC2 0x80).
bool IsControl(std::string_view sequence) {
  auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
  return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

void AppendEscaped(std::string& out, std::string_view sequence) {
  auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence == "\"" || sequence == "\\") out += "\\" + std::string(sequence);
  else if (sequence == "\n") out += "\\n";
  else if (sequence == "\t") out += "\\t";
  else if (sequence == "\r") out += "\\r";
  else if (IsControl(sequence)) out += fmt::format("\\u{:04X}", sequence.size() == 1 ? lead : sequence[1] & 0xFF);
  else out += sequence;
}

}  // namespace

PrefCheck::Reading<int> PrefCheck::Integer(std::string_view key, const std::optional<std::string>& stored, int min,
                                           int max) {
  // Needs min <= max. A range of 5 to 10 defaults to 5, and -10 to -5 defaults to -5.
  Reading<int> reading{std::clamp(0, min, max), {}};
  if (!stored) return reading;
  int value = 0;
  const char* end = stored->data() + stored->size();
  auto [stop, error] = std::from_chars(stored->data(), end, value);
  // Reaching the end rejects trailing text such as "12abc"; a number too large for int comes back
  // as an error from from_chars, which also takes no leading space or plus sign.
  if (!stored->empty() && error == std::errc() && stop == end && value >= min && value <= max) {
    reading.value = value;
    return reading;
  }
  reading.problem = fmt::format("{}: expected a whole number from {} to {}, got {}", key, min, max, Quoted(*stored));
  return reading;
}

PrefCheck::Reading<bool> PrefCheck::Boolean(std::string_view key, const std::optional<std::string>& stored) {
  if (!stored) return {};
  // Matching is exact, so "True" or "true " is reported as a problem.
  if (*stored == "true" || *stored == "1") return {true, {}};
  if (*stored == "false" || *stored == "0") return {false, {}};
  return {false, fmt::format("{}: expected true or false, got {}", key, Quoted(*stored))};
}

PrefCheck::Reading<std::string> PrefCheck::Line(std::string_view key, const std::optional<std::string>& stored,
                                                int maxCharacters) {
  if (!stored) return {};
  int characters = 0;
  for (std::string_view rest = *stored; !rest.empty(); ++characters) {
    std::size_t length = SequenceLength(rest);
    // The length test comes first because IsControl needs at least one byte. The limit is tested
    // only while a character remains: with a limit of 20, the 20th passes and a 21st is refused.
    if (length == 0 || IsControl(rest.substr(0, length)) || characters == maxCharacters) {
      return {
          {},
          fmt::format("{}: expected one line of at most {} characters, got {}", key, maxCharacters, Quoted(*stored))};
    }
    rest.remove_prefix(length);
  }
  return {std::string(*stored), {}};
}

std::string PrefCheck::IntegerText(int value) { return std::to_string(value); }

std::string PrefCheck::BooleanText(bool value) { return value ? "true" : "false"; }

std::string PrefCheck::Quoted(std::string_view text) {
  std::string out = "\"";
  int characters = 0;
  for (; !text.empty() && characters < kQuotedCharacters; ++characters) {
    std::size_t length = SequenceLength(text);
    // An invalid byte is escaped alone and skipped by one, so the walk always advances and can
    // pick up the next valid sequence.
    if (length == 0) {
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[0]));
      length = 1;
    } else {
      AppendEscaped(out, text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  out += "\"";
  // Text is left over only when the limit ended the loop, so exactly 32 characters get no
  // ellipsis.
  if (!text.empty()) out += "…";
  return out;
}
