// The game in three scripts, as a player sees it: the start panel from the program started with
// --lang, and the battle's HUD, the first level's guide and the pause panel from the shipped
// scene. The pictures are left in
// the temporary folder (tilerise-lang-*.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "lang/lang.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"
#include "support/scratch_directory.h"
#include "ui/first_level_guide.h"

namespace {

struct Shown {
  const char* language;
  const char* play;   // the start button
  const char* title;  // the title picture shown
};
// English has to stay first, since the first test takes the first picture as the one the others
// must differ from.
const Shown kShown[] = {
    {"English", "Play", "UI/title"},
    {"Russian", "Играть", "_LangImages/Russian/title"},
    {"Japanese", "スタート", "_LangImages/Japanese/title"},
};

std::string Shot(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tilerise-lang-" + name + ".png")).string();
}

// A file that cannot be opened gives an empty string, which the caller checks for.
std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// For a path that is not found the answer names the path, so the failed comparison tells which
// object is absent.
std::string Label(const GameHarness& game, const std::string& path) {
  SceneObject* object = game.Find(path);
  return object ? object->GetComponent<Text>()->text : "(no " + path + ")";
}

// Expected words come from the shipped table itself, so rewording a row does not break the tests.
// A row without the language throws.
std::string Row(int id, const char* language) {
  std::ifstream in(std::filesystem::path(TILERISE_SOURCE_ASSETS) / "Json/cf_lang.json");
  for (const nlohmann::json& row : nlohmann::json::parse(in))
    if (row.at("id").get<int>() == id) return row.at(language).get<std::string>();
  return "(no row)";
}

TEST(LangScreens, TheProgramDrawsTheStartPanelInTheLanguageAsked) {
  ScratchDirectory scratch;
  std::string english;
  for (const Shown& shown : kShown) {
    SCOPED_TRACE(shown.language);
    const std::string shot = Shot(std::string("start-") + shown.language);
    // The name is the same on each run, so an old picture could otherwise pass for a new one.
    std::filesystem::remove(shot);
    // Seed, step and frame count are the same for each language, 120 frames of 1/60 second being
    // two seconds, so that the language is what makes the pictures differ. Each language has its
    // own data directory and thus starts without another's saved record.
    const std::string command = std::string(TILERISE_BINARY) + " --headless --lang " + shown.language +
                                " --seed 1 --fixed-dt 0.0166667 --frames 120 --data-dir " + scratch.path() + "/" +
                                shown.language + " --screenshot " + shot + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string picture = Bytes(shot);
    ASSERT_FALSE(picture.empty());
    if (english.empty()) english = picture;
    else EXPECT_NE(picture, english) << "the same screen as in English";
  }
}

TEST(LangScreens, TheStartPanelHudGuideAndPausePanelShowThePlayersLanguage) {
  for (const Shown& shown : kShown) {
    SCOPED_TRACE(shown.language);
    GameHarness game({2026, 3, 2, 9, 30, 0, 0, 61}, GameHarness::Drawing::LastFrameOnly);
    // Set before Start, so that the first panel already opens in this language.
    game.globals.SetLanguage(shown.language);
    game.Start();
    game.Frames(1);
    EXPECT_EQ(Label(game, "Canvas/LoginPanel/Card/Start/Label"), shown.play);
    // The row holds a {0} placeholder, three characters long, which the panel fills with the level
    // number, 1 on a new record.
    std::string level = Row(103, shown.language);
    EXPECT_EQ(Label(game, "Canvas/LoginPanel/Card/Level"), level.replace(level.find("{0}"), 3, "1"));
    EXPECT_EQ(game.Find("Canvas/LoginPanel/Title")->GetComponent<Image>()->sprite->name(), shown.title);
    EXPECT_TRUE(game.Screenshot(Shot(std::string("start-panel-") + shown.language)));

    ASSERT_TRUE(game.Click("Canvas/LoginPanel/Card/Start"));
    game.Seconds(1);
    EXPECT_EQ(Label(game, "Canvas/BattlePanel/Top/Level/Caption"), Row(201, shown.language));
    EXPECT_TRUE(game.Screenshot(Shot(std::string("hud-") + shown.language)));

    // The first level's guide stops the board and explains the goal.
    SceneObject* sign = game.Find(kGuideContinue);
    ASSERT_NE(sign, nullptr);
    // The sign exists before it is shown, so finding it is not enough. The limit of 600 frames
    // keeps a guide that never appears from hanging the test.
    for (int frame = 0; frame < 600 && !sign->activeInHierarchy(); ++frame) game.Frames(1);
    EXPECT_EQ(Label(game, "Canvas/lightingNode/Bubble/Goal"), Row(601, shown.language));
    EXPECT_EQ(Label(game, kGuideContinue), Row(603, shown.language));
    EXPECT_TRUE(game.Screenshot(Shot(std::string("guide-") + shown.language)));

    game.PressBack();
    game.Frames(2);
    EXPECT_EQ(Label(game, "Canvas/StopPanel/Card/Title"), Row(406, shown.language));
    EXPECT_TRUE(game.Screenshot(Shot(std::string("pause-") + shown.language)));
    // Checked last so that it covers the lookups of all four screens: one row without this
    // language would switch the whole game to English.
    EXPECT_EQ(Lang::langString, shown.language);  // nothing fell back to English
  }
}

}  // namespace
