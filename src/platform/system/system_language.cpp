/*
 * Maps between language values, their names and locale strings, all from one constant table
 * indexed by the value of SystemLanguage. A locale is split into lower-case subtags, then its
 * language code is looked up in the table, except for Chinese, which is decided by script and
 * region. Since a position in the table is cast straight to the enum, the table and the enum must
 * keep the same order, with Unknown last in both.
 */
#include "platform/system/system_language.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// Code slots that a row leaves out are empty views, which lookups must skip. The two written forms
// of Chinese have no codes because only ChineseFor can choose them.
struct LanguageEntry {
  std::string_view name;
  // ISO 639 codes that mean this language, the old ones still sent by some systems included.
  std::array<std::string_view, 4> codes;
};

// A table reads best as laid out by hand.
// clang-format off
constexpr std::array<LanguageEntry, int(SystemLanguage::Unknown) + 1> kLanguages{{
    {"Afrikaans", {"af"}},        {"Albanian", {"sq"}},         {"Amharic", {"am"}},
    {"Arabic", {"ar"}},           {"Armenian", {"hy"}},         {"Azerbaijani", {"az"}},
    {"Basque", {"eu"}},           {"Belarusian", {"be"}},       {"Bengali", {"bn"}},
    {"Bulgarian", {"bg"}},        {"Burmese", {"my"}},          {"Catalan", {"ca"}},
    {"Chinese", {"zh"}},          {"ChineseSimplified", {}},    {"ChineseTraditional", {}},
    {"Czech", {"cs"}},            {"Danish", {"da"}},           {"Dutch", {"nl"}},
    {"English", {"en"}},          {"Estonian", {"et"}},         {"Faroese", {"fo"}},
    {"Filipino", {"fil", "tl"}},  {"Finnish", {"fi"}},          {"French", {"fr"}},
    {"Galician", {"gl"}},         {"Georgian", {"ka"}},         {"German", {"de"}},
    {"Greek", {"el"}},            {"Gujarati", {"gu"}},         {"Hebrew", {"he", "iw"}},
    {"Hindi", {"hi"}},            {"Hungarian", {"hu"}},        {"Icelandic", {"is"}},
    {"Indonesian", {"id", "in"}}, {"Irish", {"ga"}},            {"Italian", {"it"}},
    {"Japanese", {"ja"}},         {"Kannada", {"kn"}},          {"Kazakh", {"kk"}},
    {"Khmer", {"km"}},            {"Korean", {"ko"}},           {"Lao", {"lo"}},
    {"Latvian", {"lv"}},          {"Lithuanian", {"lt"}},       {"Macedonian", {"mk"}},
    {"Malay", {"ms"}},            {"Malayalam", {"ml"}},        {"Marathi", {"mr"}},
    {"Mongolian", {"mn"}},        {"Nepali", {"ne"}},           {"Norwegian", {"nb", "nn", "no"}},
    {"Persian", {"fa"}},          {"Polish", {"pl"}},           {"Portuguese", {"pt"}},
    {"Punjabi", {"pa"}},          {"Romanian", {"ro", "mo"}},   {"Russian", {"ru"}},
    {"SerboCroatian", {"sh", "sr", "hr", "bs"}},
    {"Sinhala", {"si"}},          {"Slovak", {"sk"}},           {"Slovenian", {"sl"}},
    {"Spanish", {"es"}},          {"Swahili", {"sw"}},          {"Swedish", {"sv"}},
    {"Tamil", {"ta"}},            {"Telugu", {"te"}},           {"Thai", {"th"}},
    {"Turkish", {"tr"}},          {"Ukrainian", {"uk"}},        {"Urdu", {"ur"}},
    {"Uzbek", {"uz"}},            {"Vietnamese", {"vi"}},       {"Welsh", {"cy"}},
    {"Zulu", {"zu"}},             {"Unknown", {}},
}};
// clang-format on

constexpr std::array<std::string_view, kLanguages.size()> kNames = [] {
  // Built at compile time into static storage, so the span LanguageNames returns stays valid for
  // the whole run.
  std::array<std::string_view, kLanguages.size()> names{};
  for (std::size_t i = 0; i < kLanguages.size(); ++i) names[i] = kLanguages[i].name;
  return names;
}();

// Works byte by byte. The cast to unsigned char is needed because passing a negative char to
// tolower is undefined.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits a locale into its language, script and region subtags, lower case.
struct LocaleParts {
  std::string language, script, region;
};

// For example "zh-Hant_HK.UTF-8" loses ".UTF-8" and splits into language "zh", script "hant" and
// region "hk". Both separators are accepted, even mixed.
LocaleParts SplitLocale(std::string_view locale) {
  // POSIX adds ".codeset" and "@modifier"; a Latin or Cyrillic modifier changes nothing here.
  locale = locale.substr(0, locale.find_first_of(".@"));
  LocaleParts parts;
  std::size_t index = 0;
  while (!locale.empty()) {
    const std::size_t end = locale.find_first_of("_-");
    const std::string subtag = Lower(locale.substr(0, end));
    // Position decides the language, and length tells a script from a region: four characters
    // before any region are a script, and the first other subtag is the region. Whatever follows
    // is ignored. In "ca-valencia" the variant therefore lands in region, which does no harm as
    // only Chinese reads it.
    if (index == 0) parts.language = subtag;
    else if (subtag.size() == 4 && parts.script.empty() && parts.region.empty()) parts.script = subtag;
    else if (parts.region.empty()) parts.region = subtag;
    ++index;
    // The last subtag has no separator after it. Without this break, npos + 1 would wrap to 0,
    // nothing would be removed and the loop would never end.
    if (end == std::string_view::npos) break;
    locale.remove_prefix(end + 1);
  }
  return parts;
}

// Script is tested before region because it states the writing directly: "zh-Hant-CN" is
// traditional although CN alone means simplified. An unrecognised script falls through to the
// region.
SystemLanguage ChineseFor(const LocaleParts& parts) {
  if (parts.script == "hans") return SystemLanguage::ChineseSimplified;
  if (parts.script == "hant") return SystemLanguage::ChineseTraditional;
  if (parts.region == "cn" || parts.region == "sg") return SystemLanguage::ChineseSimplified;
  if (parts.region == "tw" || parts.region == "hk" || parts.region == "mo") return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
  const int index = int(language);
  // A value cast from an arbitrary integer may lie outside the table, so both ends are checked
  // before indexing; the last row supplies the fallback name.
  if (index < 0 || index >= int(kLanguages.size())) return kLanguages.back().name;
  return kLanguages[std::size_t(index)].name;
}

std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
  const std::string wanted = Lower(name);
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    // The row for Unknown takes part too, so "unknown" gives the value Unknown, while a name that
    // is absent gives nullopt.
    if (Lower(kLanguages[i].name) == wanted) return SystemLanguage(int(i));
  }
  return std::nullopt;
}

std::span<const std::string_view> LanguageNames() { return kNames; }

SystemLanguage LanguageFromLocale(std::string_view locale) {
  const LocaleParts parts = SplitLocale(locale);
  // Covers an empty locale and one that starts with a separator, such as "_US".
  if (parts.language.empty()) return SystemLanguage::Unknown;
  // Must come before the table search, where "zh" would match plain Chinese and lose the script
  // and region.
  if (parts.language == "zh") return ChineseFor(parts);
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    for (std::string_view code : kLanguages[i].codes) {
      // Codes are compared whole, so "fil" finds Filipino and is not taken for "fi", Finnish.
      if (!code.empty() && code == parts.language) return SystemLanguage(int(i));
    }
  }
  return SystemLanguage::Unknown;
}
