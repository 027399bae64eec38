#pragma once
// The one way the game turns text into JSON: every loader (settings, preferences, the player's
// record, the tables, templates, animations, words) parses through here, so a bad file reads
// the same everywhere and no file can crash the game on the way in.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A text that is not JSON the game can use; what() is one line naming the file.
class JsonTextError : public std::runtime_error {
 public:
  JsonTextError(std::string_view file, std::string reason)
      : std::runtime_error(std::string(file) + ": " + reason), reason_(std::move(reason)) {}
  // The line without the file's name, for a caller that names the file its own way.
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

class JsonText {
 public:
  // Deeper than any file the game ships: a deeper one is broken, and would exhaust the stack of
  // whatever walks it.
  static constexpr int kMaxDepth = 128;
  static constexpr std::size_t kQuotedLength = 40;

  // Throws JsonTextError "FILE: not valid JSON at line L, column C: reason" (a number beyond
  // double range included) or "FILE: nesting deeper than N". The reason never quotes the text,
  // which may hold a key.
  static nlohmann::json Parse(std::string_view text, std::string_view file, int maxDepth = kMaxDepth);
  // A value as it would be written, cut to `length` characters: the cut comes first, so a huge
  // or deep value costs no more than what is shown.
  static std::string Quote(const nlohmann::json& value, std::size_t length = kQuotedLength);
  // The text with each control character written as JSON escapes it ("\n", "\u0001"), so that
  // an error line that names a key or quotes a word of a broken file stays one line.
  static std::string Printable(std::string_view text);
};
