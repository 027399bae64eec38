#pragma once
#include <optional>
#include <span>
#include <string_view>

// The languages the game can tell apart, each named in English in one word; compound names
// are written together. Afrikaans is the first value (0), Unknown the last, for any locale
// that maps to none of the others. These names are also the language columns of the
// game's text table.
// A table reads best as laid out by hand.
// clang-format off
enum class SystemLanguage : int {
  Afrikaans, Albanian, Amharic, Arabic, Armenian, Azerbaijani, Basque, Belarusian, Bengali,
  Bulgarian, Burmese, Catalan, Chinese, ChineseSimplified, ChineseTraditional, Czech, Danish,
  Dutch, English, Estonian, Faroese, Filipino, Finnish, French, Galician, Georgian, German,
  Greek, Gujarati, Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Irish, Italian, Japanese,
  Kannada, Kazakh, Khmer, Korean, Lao, Latvian, Lithuanian, Macedonian, Malay, Malayalam,
  Marathi, Mongolian, Nepali, Norwegian, Persian, Polish, Portuguese, Punjabi, Romanian,
  Russian, SerboCroatian, Sinhala, Slovak, Slovenian, Spanish, Swahili, Swedish, Tamil, Telugu,
  Thai, Turkish, Ukrainian, Urdu, Uzbek, Vietnamese, Welsh, Zulu, Unknown,
};
// clang-format on

// The name of a language, as its value is spelled ("ChineseSimplified"); a value outside the
// list gives "Unknown".
std::string_view LanguageName(SystemLanguage language);
// The language of that name, ignoring case; nothing for a name not in the list.
std::optional<SystemLanguage> LanguageFromName(std::string_view name);
// Every name, in the order of the values.
std::span<const std::string_view> LanguageNames();
// The language of a locale as POSIX ("zh_TW.UTF-8", "sr@latin") or BCP 47 ("zh-Hans-CN")
// writes it. Chinese goes by script, else by region: Hans, CN and SG are simplified; Hant,
// TW, HK and MO traditional; plain zh is Chinese. Serbian, Croatian and Bosnian are
// SerboCroatian. Anything not mapped is Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);
