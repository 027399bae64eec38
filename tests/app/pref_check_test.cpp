/*
 * Checks how PrefCheck turns the stored text of a preference into a value. Integer, Boolean and
 * Line take the text as an optional and give back a Reading: the value with no problem, or a
 * default with a problem that names the key, what was expected and the text found. A missing text
 * gives the default without a problem. Quoted makes the found text printable for those messages.
 */
#include "app/pref_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::optional<std::string> kMissing;

struct IntegerCase {
  std::optional<std::string> stored;
  int max;
  int value;
  std::string problem;
};

TEST(PrefCheck, AWholeNumberInItsRangeIsReadAndAnythingElseIsNamed) {
  const std::string score = "Highscore: expected a whole number from 0 to 2147483647, got ";
  const std::string progress = "Progress: expected a whole number from 0 to 100, got ";
  const IntegerCase cases[] = {
      {kMissing, 2147483647, 0, ""},
      {"1200", 2147483647, 1200, ""},
      {"007", 2147483647, 7, ""},
      {"2147483647", 2147483647, 2147483647, ""},
      {"abc", 2147483647, 0, score + R"("abc")"},
      {"", 2147483647, 0, score + R"("")"},
      {"12abc", 2147483647, 0, score + R"("12abc")"},
      {" 12", 2147483647, 0, score + R"(" 12")"},
      {"+12", 2147483647, 0, score + R"("+12")"},
      {"12.5", 2147483647, 0, score + R"("12.5")"},
      {"-5", 2147483647, 0, score + R"("-5")"},
      {"2147483648", 2147483647, 0, score + R"("2147483648")"},
      {"100", 100, 100, ""},
      {"101", 100, 0, progress + R"("101")"},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(missing)"));
    // The range picks the key, because the expected problem begins with it: rows with a max of 100
    // speak of Progress, the others of Highscore.
    std::string key = c.max == 100 ? "Progress" : "Highscore";
    EXPECT_EQ(PrefCheck::Integer(key, c.stored, 0, c.max), (PrefCheck::Reading<int>{c.value, c.problem}));
  }
}

TEST(PrefCheck, TheDefaultOfANumberIsZeroOrTheNearestEndOfItsRange) {
  EXPECT_EQ(PrefCheck::Integer("Level", kMissing, 1, 50).value, 1);
  // Zero lies above the range -9 to -3, so the default is the end nearest to it, -3.
  EXPECT_EQ(PrefCheck::Integer("Level", "x", -9, -3).value, -3);
}

struct BooleanCase {
  std::optional<std::string> stored;
  bool value;
  std::string problem;
};

TEST(PrefCheck, TrueOrFalseIsReadAndAnythingElseIsNamed) {
  const std::string expected = "IsSoundMuted: expected true or false, got ";
  // Besides the two words, 1 and 0 are read. Case and spaces count, so "TRUE" and " true" are
  // refused.
  const BooleanCase cases[] = {
      {kMissing, false, ""},
      {"true", true, ""},
      {"false", false, ""},
      {"1", true, ""},
      {"0", false, ""},
      {"yes", false, expected + R"("yes")"},
      {"TRUE", false, expected + R"("TRUE")"},
      {" true", false, expected + R"(" true")"},
      {"", false, expected + R"("")"},
  };
  for (const BooleanCase& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(missing)"));
    EXPECT_EQ(PrefCheck::Boolean("IsSoundMuted", c.stored), (PrefCheck::Reading<bool>{c.value, c.problem}));
  }
}

struct LineCase {
  std::optional<std::string> stored;
  std::string value;
  std::string problem;
};

TEST(PrefCheck, ANameIsOneLineOfAtMostItsCharacters) {
  const std::string expected = "PlayerName: expected one line of at most 20 characters, got ";
  const std::string twentyHan = "龍龍龍龍龍龍龍龍龍龍龍龍龍龍龍龍龍龍龍龍";  // 60 bytes
  // The limit counts characters and not bytes, so twenty Han characters of three bytes each pass
  // while a 21st letter is refused. Line breaks and other control characters are refused, and so
  // is text that is not valid UTF-8: a lead byte C3 with nothing after it, or ED A0 80, which
  // would encode a surrogate.
  const LineCase cases[] = {
      {kMissing, "", ""},
      {"", "", ""},
      {"Zoë", "Zoë", ""},
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", ""},
      {twentyHan, twentyHan, ""},
      {"abcdefghijklmnopqrstu", "", expected + R"("abcdefghijklmnopqrstu")"},
      {"two\nlines", "", expected + R"("two\nlines")"},
      {"bell\x07", "", expected + R"("bell\u0007")"},
      {"Zo\xC3", "", expected + R"("Zo\xC3")"},
      {"\xED\xA0\x80", "", expected + R"("\xED\xA0\x80")"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(missing)"));
    EXPECT_EQ(PrefCheck::Line("PlayerName", c.stored, 20), (PrefCheck::Reading<std::string>{c.value, c.problem}));
  }
}

TEST(PrefCheck, AFoundTextIsQuotedReadablyAndCutWhenLong) {
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"abc", R"("abc")"},
      {R"(say "hi" \o/)", R"("say \"hi\" \\o/")"},
      {"tab\there\r", R"("tab\there\r")"},
      {"next line \xC2\x85", R"("next line \u0085")"},
      {"Zoë 李", R"("Zoë 李")"},
      {"bad \xFF\xC3(", R"("bad \xFF\xC3(")"},
      {std::string(32, 'a'), "\"" + std::string(32, 'a') + "\""},
      {std::string(40, 'a'), "\"" + std::string(32, 'a') + "\"…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PrefCheck::Quoted(c.text), c.quoted);
  }
}

}  // namespace
