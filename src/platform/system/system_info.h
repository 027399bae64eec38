#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/system_language.h"

// Facts about the device and the build, and the one thing the game asks of the desktop:
// opening a web page.
class SystemInfo {
 public:
  // The player's language: the --lang choice if one was made, else the locale
  // (LC_ALL, LC_MESSAGES, LANG, the first one set), else the desktop's preferred locales;
  // a locale of no language ("C", "POSIX") passes to the next source. Unknown when nothing maps.
  static SystemLanguage languageValue();
  // The same, by name ("English", "ChineseSimplified").
  static std::string language() { return std::string(LanguageName(languageValue())); }
  // Takes a language name from the list (any case); empty clears the choice. A name not in
  // the list is refused with an error line that lists the names, and false.
  static bool SetLanguageOverride(std::string_view name);
  // The choice SetLanguageOverride made, if any (tests put it back as they found it).
  static std::optional<SystemLanguage> languageOverride();
  // The system's language, ignoring the override.
  static SystemLanguage DetectLanguage();

  // The game's version text, as the build was given it ("0.1.0").
  static std::string version();

  // Opens an http or https address in the player's browser; true when the desktop took it.
  // Any other address (file:, javascript:, no scheme, control characters) is refused and logged.
  static bool OpenUrl(std::string_view url);
  // Who opens addresses that pass the check: null (the default) hands them to the desktop.
  // Tests and headless runs set one that keeps them instead.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener);
};
