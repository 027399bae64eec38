#include "lang/lang.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/config_table.h"
#include "data/json_fields.h"
#include "lang/lang_tag.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/system_info.h"

namespace {

const std::string kImages = "_LangImages/";
const std::string kVeltos = "_LangVeltos/";

// A row's "id": a JSON integer, or text holding a decimal integer.
std::optional<int> ParseId(const nlohmann::json& id) {
  if (id.is_number_integer()) {
    const auto value = id.get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
  }
  if (!id.is_string()) return std::nullopt;
  const std::string& text = id.get_ref<const std::string&>();
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// Every member is read as text; numbers and switches as they are written.
std::optional<std::string> CellText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  return std::nullopt;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The second piece of the first part named `language` ("French=Jouer" gives "Jouer").
std::optional<std::string> PartFor(const std::vector<std::string>& parts, const std::string& language) {
  for (const std::string& part : parts) {
    const std::vector<std::string> pieces = Split(part, '=');
    if (pieces.size() >= 2 && pieces[0] == language) return pieces[1];
  }
  return std::nullopt;
}

template <class T>
std::shared_ptr<T> LoadPicture(const std::string& path);

template <>
std::shared_ptr<Sprite> LoadPicture<Sprite>(const std::string& path) {
  return Resources::instance().LoadSprite(path);
}

template <>
std::shared_ptr<Texture> LoadPicture<Texture>(const std::string& path) {
  return Resources::instance().LoadTexture(path);
}

}  // namespace

SystemLanguage Lang::L() { return l; }

void Lang::SetL(SystemLanguage value) {
  if (value == l) return;
  l = value;
  langString = ConvertEnumToString(value);
  UpdateLangItem();
}

std::string Lang::Get(int id) {
  EnsureInit();
  auto row = cf_langDic.find(id);
  if (row == cf_langDic.end()) return "CFG NO ID:" + std::to_string(id);
  if (!row->second.count(langString)) SetL(SystemLanguage::English);
  // Rows without English were refused when the table was read.
  auto text = row->second.find(langString);
  return text == row->second.end() ? "CFG NO ID:" + std::to_string(id) : text->second;
}

std::string Lang::GetFormat(int id, std::string_view value) {
  std::string text = Get(id);
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

std::string Lang::GetStringLang(const std::string& strLang) {
  EnsureInit();
  const std::vector<std::string> parts = Split(strLang, '|');
  if (auto text = PartFor(parts, langString)) return *text;
  if (auto text = PartFor(parts, langStringDefault)) return *text;
  std::string error = "GetStringLang: no cfg:" + strLang;
  Log::Error(error);
  return error;
}

template <class T>
std::shared_ptr<T> Lang::GetLangImage(const std::string& fileName, bool force) {
  EnsureInit();
  if (l == SystemLanguage::English && !force) return nullptr;
  if (auto picture = LoadPicture<T>(kImages + langString + "/" + fileName)) return picture;
  Log::Error("Lang GetLangImage is null," + fileName);
  return LoadPicture<T>(kImages + langStringDefault + "/" + fileName);
}

template std::shared_ptr<Sprite> Lang::GetLangImage<Sprite>(const std::string&, bool);
template std::shared_ptr<Texture> Lang::GetLangImage<Texture>(const std::string&, bool);

SceneObject* Lang::GetLangVelto(const std::string& fileName) {
  EnsureInit();
  GetObjDelegate load = [&fileName](const std::string& language) -> std::shared_ptr<const Template> {
    const std::string path = kVeltos + language + "/" + fileName;
    // Looked for first, so that a language without it is this one line, not a loader error too.
    if (Resources::instance().Resolve(path, {".json"}))
      if (auto found = Resources::instance().LoadTemplate(path)) return found;
    Log::Error("Lang GetLangVelto is null," + fileName + ",langString" + language);
    return nullptr;
  };
  std::shared_ptr<const Template> found = load(langString);
  if (!found) found = load(langStringDefault);
  return found ? found->Instantiate(Engine::current()) : nullptr;
}

std::string Lang::ConvertEnumToString(SystemLanguage itemValue) {
  const int value = static_cast<int>(itemValue);
  if (value < 0 || value > static_cast<int>(SystemLanguage::Unknown)) return std::to_string(value);
  return std::string(LanguageName(itemValue));
}

void Lang::UpdateLangItem() {
  // By index: a tag's refresh may switch the language, which walks the list again.
  for (std::size_t i = 0; i < langTags.size(); ++i)
    if (LangTag* tag = langTags[i].get()) tag->Init();
}

void Lang::Reset() {
  l = SystemLanguage(0);
  langString = langStringDefault;
  langTags.clear();
  cf_langDic.clear();
  _isInit = false;
}

void Lang::EnsureInit() {
  if (!_isInit) _init();
}

void Lang::_init() {
  std::optional<std::string> text = Resources::instance().LoadText(PATH);
  if (text) {
    ReadTable(*text);
  } else {
    Log::Error(PATH + ": the language table is missing; every text shows its id");
  }
  _isInit = true;
  SetL(SpokenOrEnglish(SystemInfo::languageValue()));
}

// A language that no row speaks would switch the game to English at its first text anyway; it
// does so from the start, so that pictures tagged before any text are not looked for in a
// folder that cannot exist.
SystemLanguage Lang::SpokenOrEnglish(SystemLanguage wanted) {
  const std::string name = ConvertEnumToString(wanted);
  for (const auto& [id, row] : cf_langDic)
    if (row.count(name)) return wanted;
  return cf_langDic.empty() ? wanted : SystemLanguage::English;
}

// A broken row is one error line naming it and is left out, so the game shows "CFG NO ID:"
// where that text belongs and plays on.
void Lang::ReadTable(const std::string& text) {
  nlohmann::json table;
  try {
    table = JsonFields::Parse(text, PATH);
  } catch (const std::runtime_error& e) {
    Log::Error(e.what());
    return;
  }
  if (!table.is_array()) {
    Log::Error(PATH + ": expected an array of rows, got " + JsonFields::Describe(table));
    return;
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    const nlohmann::json& record = table[i];
    if (!record.is_object()) {
      Log::Error(ConfigTable::RecordPlace(PATH, i, "") + ": expected an object, got " + JsonFields::Describe(record));
      continue;
    }
    const auto idValue = record.find("id");
    const std::string place =
        ConfigTable::RecordPlace(PATH, i, idValue == record.end() ? "" : JsonFields::Describe(*idValue));
    const std::optional<int> id = idValue == record.end() ? std::nullopt : ParseId(*idValue);
    if (!id) {
      Log::Error(place + ".id: expected a decimal integer");
      continue;
    }
    Row row;
    for (const auto& [language, value] : record.items()) {
      if (language == "id") continue;
      if (std::optional<std::string> cell = CellText(value)) row[language] = std::move(*cell);
      else Log::Error(place + "." + language + ": expected text, got " + JsonFields::Describe(value));
    }
    if (!row.count(langStringDefault)) {
      Log::Error(place + ": every row needs its " + langStringDefault + " text");
      continue;
    }
    cf_langDic[*id] = std::move(row);
  }
}
