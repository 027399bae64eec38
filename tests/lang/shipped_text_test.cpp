// The words the game ships: the language table and every text of the templates. Each text is
// in every language of the table, every character of them has a glyph in the label's face or
// a fallback, and every translation fits the rectangle of the label that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "lang/lang.h"
#include "lang/lang_id.h"
#include "lang/lang_tag.h"
#include "platform/render/text_cache.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/ui/text.h"
#include "support/engine_globals_guard.h"
#include "support/test_scene.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TILERISE_SOURCE_ASSETS;

// The languages every row carries.
const std::vector<std::string> kLanguages = {"English",    "French",  "German",  "Spanish",
                                             "Portuguese", "Italian", "Russian", "ChineseSimplified",
                                             "Japanese",   "Korean"};

// Labels the game's code fills from a row (a number put in for "{0}"), measured with the widest
// value they show.
struct CodeFilled {
  const char* file;
  const char* path;
  int id;
  const char* value;
};
const CodeFilled kCodeFilled[] = {
    {"Prefabs/UI/LoginPanel", "Card/Level", LangId::Level, "999"},
    {"Prefabs/UI/EndPanel", "Card/Level", LangId::Level, "999"},
    {"Prefabs/UI/EndPanel", "Card/Win/Score", LangId::Score, "99999"},
    {"Prefabs/UI/TipPanel", "Card/Content", LangId::FreeItem, ""},
};

// The canvas scales of a phone held upright: the reference 720 x 1280 and the 450 x 800 window
// the game opens by default. Hinting makes small text a little wider, so both are measured.
const float kScales[] = {1.0f, 0.625f};

std::map<int, nlohmann::json> ShippedRows() {
  std::ifstream in(kAssets / "Json/cf_lang.json");
  nlohmann::json table = nlohmann::json::parse(in);
  std::map<int, nlohmann::json> rows;
  for (const nlohmann::json& row : table) rows[row.at("id").get<int>()] = row;
  return rows;
}

// Every template a player can see: the panels, the battle's pieces and the home scene.
std::vector<std::string> ShippedTemplates() {
  std::vector<std::string> paths;
  for (const char* folder : {"Prefabs/UI", "Prefabs/Battle", "Scenes"})
    for (const fs::directory_entry& entry : fs::directory_iterator(kAssets / folder))
      if (entry.path().extension() == ".json" && entry.path().stem() != "Main")
        paths.push_back(std::string(folder) + "/" + entry.path().stem().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string PathOf(const SceneObject& object, const SceneObject& root) {
  std::string path = object.name;
  for (const SceneObject* o = object.parent(); o && o != &root; o = o->parent()) path = o->name + "/" + path;
  return path;
}

std::string Codepoints(const std::vector<char32_t>& missing) {
  std::string out;
  for (char32_t c : missing) out += fmt::format(" U+{:04X}", static_cast<unsigned>(c));
  return out;
}

bool HasLetters(const std::string& text) {
  // Bytes above 0x7f start a character of another script, which is a letter here.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); });
}

// Kana and Chinese break between any two characters, so their words may be cut; Korean breaks
// at spaces, like the Latin scripts.
bool IsWideScript(const std::string& word) {
  return std::any_of(word.begin(), word.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0xE3 && byte <= 0xE9) || byte == 0xEF;  // U+3000 to U+9FFF, U+F000 to U+FFFF
  });
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

class ShippedText : public testing::Test {
 protected:
  struct Label {
    std::string file, path;
    Text* text;
    int id;             // the row shown; 0 for a label of numbers only
    std::string value;  // put in for "{0}"
  };

  void SetUp() override {
    Lang::Reset();
    globals.SetAssetRoot(kAssets);
    globals.CaptureLogOnly(log);
    globals.SetLanguage("English");
  }
  void TearDown() override {
    engine.ClearScene();
    scene.Step();
    Lang::Reset();
  }

  // Clones every shipped template under a canvas of `scale`, without running a frame, and
  // gathers its labels.
  std::vector<Label> Labels(float scale) {
    std::vector<Label> labels;
    for (const std::string& file : ShippedTemplates()) {
      std::shared_ptr<const Template> loaded = Resources::instance().LoadTemplate(file);
      if (!loaded) {
        ADD_FAILURE() << Resources::instance().lastError();
        continue;
      }
      SceneObject* canvas = scene.MakeRoot();
      canvas->transform.localScale = {scale, scale, 1};
      loaded->InstantiateRoots(engine, canvas);
      std::vector<Text*> texts;
      canvas->GetComponentsInChildren(texts, true);
      for (Text* text : texts) {
        SceneObject& object = text->sceneObject();
        SceneObject* root = object.parent();
        while (root->parent() != canvas) root = root->parent();
        Label label{file, PathOf(object, *root), text, 0, ""};
        if (const LangTag* tag = object.GetComponent<LangTag>()) label.id = tag->id;
        for (const CodeFilled& filled : kCodeFilled)
          if (file == filled.file && label.path == filled.path) {
            label.id = filled.id;
            label.value = filled.value;
          }
        labels.push_back(std::move(label));
      }
    }
    return labels;
  }

  // Why `text` does not fit its label, or nothing.
  static std::string Overflow(Text& label) {
    const Rect r = label.transform().rect();
    const float height = label.preferredHeight();
    if (label.horizontalOverflow == Text::HorizontalOverflow::Overflow) {
      const float width = label.preferredWidth();
      if (width > r.width + 0.5f) return fmt::format("{:.0f} wide in {:.0f}", width, r.width);
    } else {
      // A wrapped label breaks between words; a word wider than the label would be cut.
      const std::string whole = label.text;
      label.horizontalOverflow = Text::HorizontalOverflow::Overflow;
      for (const std::string& word : Words(whole)) {
        label.text = word;
        const float width = label.preferredWidth();
        if (width > r.width + 0.5f && !IsWideScript(word))
          return fmt::format("\"{}\" is {:.0f} wide in {:.0f}", word, width, r.width);
      }
      label.text = whole;
      label.horizontalOverflow = Text::HorizontalOverflow::Wrap;
    }
    if (height > r.height + 0.5f) return fmt::format("{:.0f} high in {:.0f}", height, r.height);
    return {};
  }

  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  Engine engine;
  TestScene scene{engine};
};

TEST_F(ShippedText, EveryRowIsInEveryLanguageWithTheEnglishPlaceholders) {
  for (const auto& [id, row] : ShippedRows()) {
    const std::string english = row.at("English").get<std::string>();
    const bool fills = english.find("{0}") != std::string::npos;
    for (const std::string& language : kLanguages) {
      SCOPED_TRACE(fmt::format("{} {}", id, language));
      ASSERT_TRUE(row.contains(language));
      const std::string text = row.at(language).get<std::string>();
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find("{0}") != std::string::npos, fills) << text;
      // Nothing but the placeholder between braces, which the game would show as it stands.
      EXPECT_EQ(std::count(text.begin(), text.end(), '{'), fills ? 1 : 0) << text;
    }
  }
  // The table loads without a fault and the game reads it in each language.
  for (const std::string& language : kLanguages) {
    Lang::Reset();
    globals.SetLanguage(language.c_str());
    EXPECT_EQ(Lang::Get(LangId::Level), ShippedRows().at(LangId::Level).at(language).get<std::string>());
    EXPECT_EQ(Lang::langString, language);
  }
  EXPECT_TRUE(log->lines.empty()) << log->lines.front().text;
}

// A label with words that is neither tagged nor filled by the game would stay English.
TEST_F(ShippedText, EveryTextWithWordsIsTaggedAndEveryRowIsShown) {
  const std::map<int, nlohmann::json> rows = ShippedRows();
  std::set<int> shown;
  for (const Label& label : Labels(1)) {
    SCOPED_TRACE(label.file + ": " + label.path);
    if (label.id == 0) {
      EXPECT_FALSE(HasLetters(label.text->text)) << label.text->text << " has no row";
      continue;
    }
    EXPECT_TRUE(rows.count(label.id)) << "no row " << label.id;
    shown.insert(label.id);
  }
  for (const auto& [id, row] : rows) EXPECT_TRUE(shown.count(id)) << "row " << id << " is shown nowhere";
}

TEST_F(ShippedText, EveryCharacterHasAGlyphInTheLabelsFaceOrAFallback) {
  TextCache& fonts = engine.service<TextCache>();
  // The face the fixture's missing character shows the check can fail.
  EXPECT_EQ(fonts.MissingGlyphs("A\U00013000", "fonts/DejaVuSans"), std::vector<char32_t>{U'\U00013000'});

  std::set<std::string> faces;
  for (const Label& label : Labels(1)) {
    faces.insert(label.text->font);
    const std::vector<char32_t> missing = fonts.MissingGlyphs(label.text->text, label.text->font);
    EXPECT_TRUE(missing.empty()) << label.file << ": " << label.path << ":" << Codepoints(missing);
  }
  for (const auto& [id, row] : ShippedRows())
    for (const auto& [language, text] : row.items()) {
      if (language == "id") continue;
      for (const std::string& face : faces) {
        const std::vector<char32_t> missing = fonts.MissingGlyphs(text.get<std::string>(), face);
        EXPECT_TRUE(missing.empty()) << id << " " << language << " in " << face << ":" << Codepoints(missing);
      }
    }
}

TEST_F(ShippedText, EveryTranslationFitsItsLabel) {
  const std::map<int, nlohmann::json> rows = ShippedRows();
  for (float scale : kScales) {
    for (Label& label : Labels(scale)) {
      if (label.id == 0 || !rows.count(label.id)) continue;
      for (const std::string& language : kLanguages) {
        std::string text = rows.at(label.id).at(language).get<std::string>();
        if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, label.value);
        label.text->text = text;
        const std::string overflow = Overflow(*label.text);
        EXPECT_EQ(overflow, "") << label.file << ": " << label.path << " in " << language << " at scale " << scale
                                << ": \"" << text << "\"";
      }
    }
  }
}

}  // namespace
