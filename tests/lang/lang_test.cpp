// The words and pictures of the player's language, on a small asset root of the test's own: a
// language table, a template of tagged labels and pictures, and a few localised pictures.
#include "lang/lang.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/lang_tag.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/system/system_info.h"
#include "platform/testing/capture_log_sink.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "support/engine_globals_guard.h"
#include "support/test_asset_root.h"
#include "support/test_scene.h"

namespace {

// Row 2 has no French.
constexpr const char* kTable = R"([
  { "id": 1, "English": "Play", "French": "Jouer", "German": "Spielen", "Japanese": "プレイ", "Afrikaans": "Speel" },
  { "id": "2", "English": "Home", "German": "Start" },
  { "id": 3, "English": "Next", "French": "Suivant", "German": "Weiter" }
])";

// A picture, a raw picture, and labels of rows 1, 2 and 3 and of an unknown row 77, in the order
// their tags start.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "children": [
    { "name": "Picture", "components": [ { "type": "Image", "sprite": "UI/title" }, { "type": "LangTag", "tp": 1 } ] },
    { "name": "Raw", "components": [ { "type": "RawImage", "texture": "UI/banner" }, { "type": "LangTag", "tp": 2 } ] },
    { "name": "One", "components": [ { "type": "Text", "text": "-" }, { "type": "LangTag", "id": 1 } ] },
    { "name": "Two", "components": [ { "type": "Text", "text": "-" }, { "type": "LangTag", "id": 2 } ] },
    { "name": "Three", "components": [ { "type": "Text", "text": "-" }, { "type": "LangTag", "id": 3 } ] },
    { "name": "Unknown", "components": [ { "type": "Text", "text": "-" }, { "type": "LangTag", "id": 77 } ] }
  ]
})";

class LangTest : public testing::Test {
 protected:
  void SetUp() override {
    Lang::Reset();
    globals.SetAssetRoot(assets.path());
    globals.CaptureLogOnly(log);
    globals.SetLanguage("French");
    assets.Write("Json/cf_lang.json", kTable);
    assets.Write("Prefabs/Panel.json", kPanel);
    for (const char* picture : {"UI/title.svg", "UI/banner.svg", "_LangImages/French/title.svg",
                                "_LangImages/French/banner.svg", "_LangImages/English/title.svg"})
      assets.WriteSvg(picture);
  }
  void TearDown() override {
    engine.ClearScene();
    scene.Step();
    Lang::Reset();
  }

  SceneObject* OpenPanel() {
    std::shared_ptr<const Template> panel = Resources::instance().LoadTemplate("Prefabs/Panel");
    if (!panel) throw std::runtime_error(Resources::instance().lastError());
    SceneObject* root = panel->Instantiate(engine);
    scene.Step();
    return root;
  }
  static std::string Label(SceneObject* panel, const char* name) {
    return panel->Find(name)->GetComponent<Text>()->text;
  }
  static std::string Picture(SceneObject* panel) {
    return panel->Find("Picture")->GetComponent<Image>()->sprite->name();
  }
  static std::string Raw(SceneObject* panel) { return panel->Find("Raw")->GetComponent<RawImage>()->texture->name(); }
  std::size_t Errors() const {
    std::size_t count = 0;
    for (const auto& line : log->lines) count += line.level == LogLevel::Error;
    return count;
  }

  TestAssetRoot assets;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EngineGlobalsGuard globals;
  Engine engine;
  TestScene scene{engine};
};

TEST_F(LangTest, TagsShowTheirRowInThePlayersLanguage) {
  globals.SetLanguage("German");
  SceneObject* panel = OpenPanel();
  EXPECT_EQ(Lang::langString, "German");
  EXPECT_EQ(Label(panel, "One"), "Spielen");
  EXPECT_EQ(Label(panel, "Two"), "Start");  // an id written as text
  EXPECT_EQ(Label(panel, "Unknown"), "CFG NO ID:77");
  EXPECT_EQ(Lang::Get(-5), "CFG NO ID:-5");
  EXPECT_FALSE(log->Contains("77"));  // an unknown id is shown, not logged
}

// Row 2 has no French: its lookup switches the game to English, and every live tag follows, also
// the ones that had already shown French; rows looked up later stay English.
TEST_F(LangTest, ARowWithoutThePlayersLanguageSwitchesTheGameToEnglish) {
  SceneObject* panel = OpenPanel();
  EXPECT_EQ(Lang::L(), SystemLanguage::English);
  EXPECT_EQ(Lang::langString, "English");
  EXPECT_EQ(Label(panel, "One"), "Play");
  EXPECT_EQ(Label(panel, "Two"), "Home");
  EXPECT_EQ(Label(panel, "Three"), "Next");
  EXPECT_EQ(Lang::Get(3), "Next");
  // English pictures are the templates' own, so what was shown in French stays.
  EXPECT_EQ(Picture(panel), "_LangImages/French/title");
  EXPECT_EQ(Raw(panel), "_LangImages/French/banner");
}

TEST_F(LangTest, ADestroyedTagIsNoLongerRefreshed) {
  globals.SetLanguage("German");
  SceneObject* panel = OpenPanel();
  ASSERT_EQ(Lang::langTags.size(), 6u);
  panel->Find("One")->Destroy();
  scene.Step();
  ASSERT_EQ(Lang::langTags.size(), 5u);
  for (const Ref<LangTag>& tag : Lang::langTags) EXPECT_NE(tag->objectName(), "One");
  Lang::SetL(SystemLanguage::English);  // refreshes the five that are left, and nothing freed
  EXPECT_EQ(Label(panel, "Two"), "Home");
}

// A label switched on during a frame is drawn that same frame, before any tag of it starts.
TEST_F(LangTest, ALabelSwitchedOnShowsItsLanguageAtOnce) {
  globals.SetLanguage("German");
  SceneObject* panel = OpenPanel();
  SceneObject* one = panel->Find("One");
  one->SetActive(false);
  scene.Step();
  one->GetComponent<Text>()->text = "-";
  one->SetActive(true);
  EXPECT_EQ(Label(panel, "One"), "Spielen");

  assets.Write("Prefabs/Hidden.json", R"({ "name": "Hidden", "active": false,
    "components": [ { "type": "Text", "text": "-" }, { "type": "LangTag", "id": 3 } ] })");
  SceneObject* hidden = Resources::instance().LoadTemplate("Prefabs/Hidden")->Instantiate(engine);
  scene.Step();
  hidden->SetActive(true);
  EXPECT_EQ(hidden->GetComponent<Text>()->text, "Weiter");
}

TEST_F(LangTest, TheLanguageComesFromTheChoiceElseTheSystem) {
  struct Case {
    const char* choice;  // --lang; empty for none
    const char* locale;  // LC_ALL
    const char* language;
    const char* text;  // row 1
  };
  const Case cases[] = {
      {"Japanese", "de_DE.UTF-8", "Japanese", "プレイ"},
      {"", "de_DE.UTF-8", "German", "Spielen"},
      {"", "fr_CA", "French", "Jouer"},
      // Afrikaans is where the language starts, so it never becomes the column.
      {"", "af_ZA.UTF-8", "English", "Play"},
  };
  const char* before = std::getenv("LC_ALL");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + " / " + c.locale);
    Lang::Reset();
    SystemInfo::SetLanguageOverride(c.choice);
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(Lang::Get(1), c.text);
    EXPECT_EQ(Lang::langString, c.language);
  }
  if (saved) setenv("LC_ALL", saved->c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST_F(LangTest, InlineTextsGiveThePlayersPartElseTheEnglishOne) {
  struct Case {
    const char* language;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"French", "English=Play|French=Jouer", "Jouer"},
      {"German", "English=Play|French=Jouer", "Play"},
      {"French", "French=Jouer=Vite|English=Play", "Jouer"},  // the piece between the first two "="
      {"German", "French=Jouer", "GetStringLang: no cfg:French=Jouer"},
      {"French", "english=Play|French", "GetStringLang: no cfg:english=Play|French"},  // names are exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lang::Reset();
    globals.SetLanguage(c.language);
    log->lines.clear();
    const std::string shown = Lang::GetStringLang(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(log->Contains("GetStringLang: no cfg:"), shown.starts_with("GetStringLang"));
  }
}

TEST_F(LangTest, PicturesComeFromTheLanguagesFolderElseEnglishsElseStay) {
  struct Case {
    const char* language;
    const char* picture;  // the sprite the image shows
    bool logged;
  };
  const Case cases[] = {
      {"English", "UI/title", false},  // not even looked up: English has a picture of its own
      {"French", "_LangImages/French/title", false},
      // No row speaks Korean: the game plays in English from the start, and looks for nothing.
      {"Korean", "UI/title", false},
      {"Japanese", "_LangImages/English/title", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Lang::Reset();
    globals.SetLanguage(c.language);
    log->lines.clear();
    SceneObject* panel = OpenPanel();
    EXPECT_EQ(Picture(panel), c.picture);
    EXPECT_EQ(log->Contains("Lang GetLangImage is null,title"), c.logged);
    panel->Destroy();
    scene.Step();
  }
  // Neither Japanese nor English has the banner: it stays as the template made it.
  EXPECT_EQ(Lang::GetLangImage<Texture>("banner", false), nullptr);
  EXPECT_TRUE(log->Contains("Lang GetLangImage is null,banner"));
  EXPECT_EQ(Lang::GetLangImage<Sprite>("title", true)->name(), "_LangImages/English/title");
}

TEST_F(LangTest, AnimationsComeFromTheLanguagesFolderElseEnglishs) {
  assets.Write("_LangVeltos/English/cheer.json", R"({ "name": "CheerEn" })");
  assets.Write("_LangVeltos/French/cheer.json", R"({ "name": "CheerFr" })");
  struct Case {
    const char* language;
    const char* clone;  // empty for none
    std::size_t errors;
  };
  const Case cases[] = {{"French", "CheerFr", 0}, {"German", "CheerEn", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Lang::Reset();
    globals.SetLanguage(c.language);
    log->lines.clear();
    SceneObject* clone = Lang::GetLangVelto("cheer");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, c.clone);
    EXPECT_EQ(clone->parent(), nullptr);
    EXPECT_EQ(Errors(), c.errors);
  }
  log->lines.clear();
  EXPECT_EQ(Lang::GetLangVelto("wave"), nullptr);
  EXPECT_TRUE(log->Contains("Lang GetLangVelto is null,wave,langStringGerman"));
  EXPECT_TRUE(log->Contains("Lang GetLangVelto is null,wave,langStringEnglish"));
  EXPECT_EQ(Errors(), 2u);
}

TEST_F(LangTest, ATagWithoutItsComponentSaysSo) {
  assets.Write("Prefabs/Bare.json", R"({ "name": "Bare", "children": [
    { "name": "T", "components": [ { "type": "LangTag", "id": 1 } ] },
    { "name": "I", "components": [ { "type": "LangTag", "tp": 1 } ] },
    { "name": "R", "components": [ { "type": "LangTag", "tp": 2 } ] } ] })");
  Resources::instance().LoadTemplate("Prefabs/Bare")->Instantiate(engine);
  scene.Step();
  for (const char* line : {"LangTag myText is null", "LangTag image is null", "LangTag rawImage is null"})
    EXPECT_TRUE(log->Contains(line)) << line;
}

// A broken table never stops the game: each fault is one line naming the file and the row, and
// the rows that are sound still show.
TEST_F(LangTest, ABrokenTableNamesTheFaultAndShowsTheSoundRows) {
  struct Case {
    const char* table;  // null: no table at all
    const char* error;
    const char* one;  // row 1 as shown
  };
  const Case cases[] = {
      {nullptr, "Json/cf_lang: the language table is missing", "CFG NO ID:1"},
      {"[ { \"id\": 1, ", "Json/cf_lang: not valid JSON", "CFG NO ID:1"},
      {"[ { \"id\": 1e400 } ]", "Json/cf_lang: not valid JSON at line 1, column 11: number out of range",
       "CFG NO ID:1"},
      {R"({ "id": 1 })", "Json/cf_lang: expected an array of rows, got {", "CFG NO ID:1"},
      {R"([ 5, { "id": 1, "English": "Play", "French": "Jouer" } ])", "Json/cf_lang: [0]: expected an object, got 5",
       "Jouer"},
      {R"([ { "id": "1a", "English": "Play" } ])", "Json/cf_lang: [0] (id \"1a\").id: expected a decimal integer",
       "CFG NO ID:1"},
      {R"([ { "English": "Play" } ])", "Json/cf_lang: [0].id: expected a decimal integer", "CFG NO ID:1"},
      {R"([ { "id": 1.5, "English": "Play" } ])", "Json/cf_lang: [0] (id 1.5).id: expected a decimal integer",
       "CFG NO ID:1"},
      {R"([ { "id": 1, "French": "Jouer" } ])", "Json/cf_lang: [0] (id 1): every row needs its English text",
       "CFG NO ID:1"},
      {R"([ { "id": 1, "English": "Play", "French": ["Jouer"] } ])",
       "Json/cf_lang: [0] (id 1).French: expected text, got [\"Jouer\"]", "Play"},
      {R"([ { "id": 1, "English": 42, "French": 7 } ])", "", "7"},  // numbers are read as text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table ? c.table : "(none)");
    Lang::Reset();
    globals.SetLanguage("French");
    log->lines.clear();
    std::filesystem::remove(assets.path() / "Json/cf_lang.json");
    if (c.table) assets.Write("Json/cf_lang.json", c.table);
    Resources::instance().SetRoot(assets.path());  // the loader keeps no stale text
    EXPECT_EQ(Lang::Get(1), c.one);
    if (*c.error) {
      EXPECT_TRUE(log->Contains(c.error)) << (log->lines.empty() ? "(nothing logged)" : log->lines.front().text);
      EXPECT_EQ(Errors(), 1u);
    } else {
      EXPECT_EQ(Errors(), 0u);
    }
  }
}

}  // namespace
