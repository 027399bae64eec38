#pragma once
#include <optional>
#include <string>
#include <string_view>

// How the preference screen reads a text from the preference store. A usable text gives its
// value; a text of the wrong kind gives the default value and one line for the player that
// names the key, what was expected and the text found; a key with no text gives the default
// and no line.
class PrefCheck {
 public:
  template <typename T>
  struct Reading {
    T value{};
    std::string problem;  // empty when the text was usable or there was none
    bool operator==(const Reading&) const = default;
  };

  // A whole number within [min, max], in decimal: a minus sign or none, then digits, and
  // nothing else. The default is 0, or the end of the range nearest to it.
  static Reading<int> Integer(std::string_view key, const std::optional<std::string>& stored, int min, int max);
  // "true" or "false"; "1" and "0" too, as stores of other programs write them.
  static Reading<bool> Boolean(std::string_view key, const std::optional<std::string>& stored);
  // One line of UTF-8 text of at most `maxCharacters` characters; the default is empty.
  static Reading<std::string> Line(std::string_view key, const std::optional<std::string>& stored, int maxCharacters);

  // What the screen stores for a value.
  static std::string IntegerText(int value);
  static std::string BooleanText(bool value);

  // A stored text as the player's line shows it: in quotes, with quotes, control characters
  // and bytes that are not UTF-8 escaped, and cut after 32 characters ("…" after the quote).
  static std::string Quoted(std::string_view text);
};
