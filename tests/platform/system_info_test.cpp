/*
 * Checks what the game learns about the system it runs on: its language, the build's version and
 * whether a web address may be opened. The language tests go from the name table, through mapping
 * a single locale string, to the environment variables and the override that comes before them.
 * Those settings belong to the whole process, so the tests put back the locale variables and
 * remove the URL opener when they finish.
 */
#include "platform/system/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/capture_log_sink.h"
#include "support/engine_globals_guard.h"

namespace {

// Sets locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment {
 public:
  // An unset variable is saved as nullopt, which keeps it apart from one set to an empty text, so
  // the destructor can unset the first and restore the second.
  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
      else unsetenv(kNames[i]);
    }
  }
  // A null argument unsets its variable, while an empty text sets it to empty. LANGUAGE is unset
  // on every call through the fourth entry, so a value from the machine running the test cannot
  // change the result.
  void Set(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[] = {lcAll, lcMessages, lang, nullptr};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (values[i]) setenv(kNames[i], values[i], 1);
      else unsetenv(kNames[i]);
    }
  }

 private:
  // The order matters: saved_ and the values in Set() are matched to these names by index.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST(SystemLanguage, TheListRunsFromAfrikaansToUnknown) {
  const auto names = LanguageNames();
  EXPECT_EQ(names.front(), "Afrikaans");
  EXPECT_EQ(int(SystemLanguage::Afrikaans), 0);
  EXPECT_EQ(names.back(), "Unknown");
  // An enum value is the position of its name in the list, so a name added to one and not at the
  // same place in the other breaks the round trip here.
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(LanguageFromName(names[i]), SystemLanguage(int(i)));
    EXPECT_EQ(LanguageName(SystemLanguage(int(i))), names[i]);
  }
  // Lookup ignores case. A name outside the list gives nullopt, whereas a value outside the enum
  // is still given the name "Unknown".
  EXPECT_EQ(LanguageFromName("english"), SystemLanguage::English);
  EXPECT_EQ(LanguageFromName("Klingon"), std::nullopt);
  EXPECT_EQ(LanguageName(SystemLanguage(9999)), "Unknown");
}

TEST(SystemLanguage, MapsLocalesToNames) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // Encoding and modifier do not affect the result, and both "_" and "-" separate the parts. For
  // Chinese the region picks the script, but a script that is spelled out wins over it: zh-Hant-CN
  // is traditional although zh_CN is simplified.
  const Case cases[] = {
      {"en_US.UTF-8", "English"},
      {"en", "English"},
      {"de_DE@euro", "German"},
      {"pt-BR", "Portuguese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh_TW.Big5", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh-Hant-CN", "ChineseTraditional"},
      {"zh-Hans", "ChineseSimplified"},
      {"zh", "Chinese"},
      {"ZH_cn", "ChineseSimplified"},
      {"sr_RS@latin", "SerboCroatian"},
      {"hr_HR", "SerboCroatian"},
      {"nb_NO", "Norwegian"},
      {"iw_IL", "Hebrew"},
      {"fil_PH", "Filipino"},
      {"xx_YY", "Unknown"},
      {"", "Unknown"},
      {"C", "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(LanguageName(LanguageFromLocale(c.locale)), c.name);
  }
}

TEST(SystemInfo, ReadsTheLanguageFromTheLocaleVariablesInOrder) {
  LocaleEnvironment environment;
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* name;
  };
  // LC_ALL comes before LC_MESSAGES, and that before LANG. An empty LC_ALL counts as not set, so
  // the third case falls through to ja_JP and gives Japanese.
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "German"},
      {"fr_FR.UTF-8", "ja_JP", "de_DE", "French"},
      {"", "ja_JP.UTF-8", "de_DE", "Japanese"},
      {nullptr, nullptr, "zh_TW.UTF-8", "ChineseTraditional"},
      {nullptr, nullptr, "sw_KE", "Swahili"},
      {nullptr, nullptr, "xx_YY", "Unknown"},
      // A locale with no language leaves it to the desktop's preferred locales.
      {"C.UTF-8", nullptr, "it_IT.UTF-8", "Italian"},
      {"C", nullptr, "POSIX", "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
                                    << (c.lang ? c.lang : "-"));
    environment.Set(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(SystemInfo::language(), c.name);
  }
}

TEST(SystemInfo, LanguageOverrideTakesOnlyNamesFromTheList) {
  LocaleEnvironment environment;
  environment.Set(nullptr, nullptr, "de_DE.UTF-8");
  auto log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(log);
  struct Case {
    const char* name;
    bool accepted;
    const char* language;  // what the game reads afterwards
  };
  // The cases share one override and must run in this order. The refused "Klingon" leaves
  // ChineseSimplified from the case before it in place, and the empty name removes the override,
  // so the German locale shows again.
  const Case cases[] = {
      {"French", true, "French"},
      {"chinesesimplified", true, "ChineseSimplified"},
      {"Klingon", false, "ChineseSimplified"},
      {"", true, "German"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->lines.clear();
    EXPECT_EQ(SystemInfo::SetLanguageOverride(c.name), c.accepted);
    EXPECT_EQ(SystemInfo::language(), c.language);
    EXPECT_EQ(log->lines.size(), c.accepted ? 0u : 1u);
    if (!c.accepted && !log->lines.empty()) {
      EXPECT_NE(log->lines[0].text.find("\"Klingon\""), std::string::npos);
      // The warning has to quote the refused name and also mention names that would be taken, of
      // which English is one.
      EXPECT_NE(log->lines[0].text.find("English"), std::string::npos);
    }
  }
}

TEST(SystemInfo, VersionComesFromTheBuild) {
  // regex_match needs the whole text to fit: three numbers with dots between them, then anything,
  // so 1.2.3-beta would pass and 1.2 would not.
  EXPECT_TRUE(std::regex_match(SystemInfo::version(), std::regex(R"(\d+\.\d+\.\d+.*)"))) << SystemInfo::version();
}

TEST(SystemInfo, OpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  // Stands in for the desktop: it records what it is given and reports failure for an address
  // containing "down".
  SystemInfo::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return url.find("down") == std::string::npos;
  });
  auto log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  globals.CaptureLog(log);
  struct Case {
    const char* url;
    bool passedOn;
    bool result;
  };
  // The scheme is compared without regard to case, and something must follow the "//". A space or
  // a line break anywhere refuses the address before the opener sees it.
  const Case cases[] = {
      {"https://example.org/privacy", true, true},
      {"HTTP://example.org/terms", true, true},
      {"https://down.example.org/", true, false},  // the desktop could not open it
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"example.org", false, false},
      {"https://", false, false},
      {"https://example.org/a b", false, false},
      {"https://example.org/\nx", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    opened.clear();
    log->lines.clear();
    EXPECT_EQ(SystemInfo::OpenUrl(c.url), c.result);
    EXPECT_EQ(opened, c.passedOn ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    // A refused address is logged, without the address itself.
    EXPECT_EQ(log->lines.size(), c.passedOn ? 0u : 1u);
    for (const auto& line : log->lines) EXPECT_EQ(line.text.find("example.org"), std::string::npos);
  }
  // The opener holds a reference to the local list opened, so it must be removed before that list
  // goes out of scope.
  SystemInfo::SetUrlOpener(nullptr);
}
