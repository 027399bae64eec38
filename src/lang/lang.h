#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/system/system_language.h"

class LangTag;
class SceneObject;
class Sprite;
class Template;
class Texture;

// The game's words: the language table "Json/cf_lang" (one row per text, one column per
// language, named as SystemLanguage spells it), the player's language, and the live tags that
// show the table's texts and the per-language pictures. Nothing is read until the first lookup,
// which takes the device's language (or the --lang choice).
class Lang {
 public:
  using Row = std::map<std::string, std::string>;  // language name to text
  // Loads the template of one file for a language, or nothing.
  using GetObjDelegate = std::function<std::shared_ptr<const Template>(const std::string& language)>;

  static inline const std::string PATH = "Json/cf_lang";
  static inline std::string langStringDefault = "English";
  // The column lookups read.
  static inline std::string langString = "English";
  // The tags that have started and are not destroyed, in the order they started.
  static inline std::vector<Ref<LangTag>> langTags;
  static inline std::map<int, Row> cf_langDic;

  static SystemLanguage L();
  // Changing the language renames the column and refreshes every live tag.
  static void SetL(SystemLanguage value);

  // The text of `id` in the current language; "CFG NO ID:<id>" for an id with no row. A row
  // without the current language switches the whole game to English.
  static std::string Get(int id);
  // Get(id) with every "{0}" replaced by `value`, for the texts the game fills in ("Level {0}").
  static std::string GetFormat(int id, std::string_view value);
  // The current language's part of "English=Play|French=Jouer", else the English part; when
  // neither is there, an error line and "GetStringLang: no cfg:" followed by the input.
  static std::string GetStringLang(const std::string& strLang);
  // "_LangImages/<language>/<fileName>": nothing in English unless forced (the templates hold
  // the English pictures); a language without the picture logs and falls back to English's.
  // T is Sprite or Texture.
  template <class T>
  static std::shared_ptr<T> GetLangImage(const std::string& fileName, bool force);
  // A new top-level clone of "_LangVeltos/<language>/<fileName>", or of English's, or null.
  static SceneObject* GetLangVelto(const std::string& fileName);
  // "ChineseSimplified"; a value outside the list gives its number.
  static std::string ConvertEnumToString(SystemLanguage itemValue);
  static void UpdateLangItem();

  // Back to nothing loaded and no tags, for a fresh run in the same process (the tests).
  static void Reset();

 private:
  static void EnsureInit();
  static void _init();
  static SystemLanguage SpokenOrEnglish(SystemLanguage wanted);
  static void ReadTable(const std::string& text);

  static inline SystemLanguage l = SystemLanguage(0);
  static inline bool _isInit = false;
};
