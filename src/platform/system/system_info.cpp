/*
 * Answers what language the player reads, what version this build is, and whether a web address
 * may be opened. The language comes from a file-wide override if one is set; otherwise the
 * environment is read again at each call, then SDL's preferred locales, and both kinds of locale
 * go through LanguageFromLocale. OpenUrl checks the scheme and characters before either the
 * installed opener or SDL sees the address. The override and the opener are plain globals with no
 * lock.
 */
#include "platform/system/system_info.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include <SDL.h>

#include "platform/system/log.h"

#ifndef TILERISE_VERSION
#error "the build gives the platform library its version as TILERISE_VERSION"
#endif

namespace {

// An engaged Unknown still counts as a choice and stops detection; only an empty optional lets
// DetectLanguage run.
std::optional<SystemLanguage> chosenLanguage;
SystemInfo::UrlOpener urlOpener;

// "C" and "POSIX" (with or without a codeset) name no language at all.
bool NamesNoLanguage(std::string_view locale) {
  // With neither mark present the search gives npos and the whole text is kept; "C.UTF-8" is cut
  // to "C".
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  return base == "C" || base == "POSIX";
}

std::optional<SystemLanguage> LanguageFromDesktop() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return std::nullopt;
  std::optional<SystemLanguage> found;
  // The list ends with an entry whose language is null. The first locale that maps wins, so an
  // unmapped favourite gives way to the next one.
  for (const SDL_Locale* locale = locales; locale->language; ++locale) {
    std::string tag = locale->language;
    if (locale->country) tag += std::string("_") + locale->country;
    const SystemLanguage language = LanguageFromLocale(tag);
    if (language != SystemLanguage::Unknown) {
      found = language;
      break;
    }
  }
  // SDL hands over the list as one allocation, so a single free after the loop covers the entries
  // too.
  SDL_free(locales);
  return found;
}

bool HasWebScheme(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

bool HasControlCharacters(std::string_view url) {
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f || c == ' ') return true;
  }
  return false;
}

}  // namespace

SystemLanguage SystemInfo::DetectLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    // Stops the search instead of trying the next variable: with LC_ALL=C and LANG=de_DE the
    // answer comes from the desktop, not from LANG.
    if (NamesNoLanguage(value)) break;
    // A set locale is final even when it maps to Unknown; the desktop is not asked then.
    return LanguageFromLocale(value);
  }
  return LanguageFromDesktop().value_or(SystemLanguage::Unknown);
}

SystemLanguage SystemInfo::languageValue() { return chosenLanguage ? *chosenLanguage : DetectLanguage(); }

bool SystemInfo::SetLanguageOverride(std::string_view name) {
  if (name.empty()) {
    chosenLanguage.reset();
    return true;
  }
  const std::optional<SystemLanguage> language = LanguageFromName(name);
  if (!language) {
    std::string names;
    for (std::string_view known : LanguageNames()) {
      if (!names.empty()) names += ", ";
      names += known;
    }
    Log::Error(Log::Format("--lang: unknown language \"{0}\"; the languages are {1}", name, names));
    return false;
  }
  chosenLanguage = language;
  return true;
}

std::optional<SystemLanguage> SystemInfo::languageOverride() { return chosenLanguage; }

std::string SystemInfo::version() { return TILERISE_VERSION; }

bool SystemInfo::OpenUrl(std::string_view url) {
  if (!HasWebScheme(url) || HasControlCharacters(url)) {
    // Addresses come from the settings and are never written to the log.
    Log::Error("not opening a web address: only http and https addresses are opened");
    return false;
  }
  // A string_view need not end in a null, which SDL_OpenURL needs, hence the copy.
  const std::string address(url);
  if (urlOpener) return urlOpener(address);
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Error(Log::Format("could not open a web address: {0}", SDL_GetError()));
    return false;
  }
  return true;
}

void SystemInfo::SetUrlOpener(UrlOpener opener) { urlOpener = std::move(opener); }
