// A panel whose template is missing or broken is told once, by the loader, naming the file and
// what is wrong there; the panel does not open and the game plays on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "battle/battle.h"
#include "data/user_data_helper.h"
#include "support/game_harness.h"
#include "support/test_asset_root.h"
#include "ui/level_in_play.h"

namespace {

std::vector<std::string> ErrorLines(const GameHarness& game) {
  std::vector<std::string> lines;
  for (const auto& line : game.log->lines)
    if (line.level == LogLevel::Error) lines.push_back(line.text);
  return lines;
}

TEST(MissingPanelTest, APanelThatCannotBeLoadedIsToldOnceAndPlayGoesOnWithoutIt) {
  struct Case {
    const char* panel;
    const char* text;  // what stands in its file; null: there is no file
    const char* line;
    bool inLevel;  // tried during a level in play; else the start of the game tries it
    std::function<void(GameHarness&)> open;
    // What the player sees afterwards, tried twice with `open` before it.
    std::function<void(GameHarness&, const LevelInPlay&)> check;
  };
  const Case cases[] = {
      {"StopPanel", nullptr, "Prefabs/UI/StopPanel: no such template", true,
       [](GameHarness& game) { ASSERT_TRUE(game.Click("Canvas/BattlePanel/Top/Back")); },
       [](GameHarness&, const LevelInPlay&) { EXPECT_FALSE(LevelInPlay::paused()); }},
      {"TipPanel", R"({"components": [{"type": "NoSuchPart"}]})",
       "Prefabs/UI/TipPanel.json: components[0].type: unknown component type \"NoSuchPart\"", true,
       [](GameHarness& game) { ASSERT_TRUE(game.Click("Canvas/BattlePanel/Items/Clear")); },
       [](GameHarness&, const LevelInPlay&) {
         EXPECT_FALSE(LevelInPlay::paused());
         EXPECT_EQ(LevelInPlay::gold(), 0);
       }},
      {"EndPanel", nullptr, "Prefabs/UI/EndPanel: no such template", true,
       [](GameHarness& game) {
         Battle::Instance->levelEnd(true);
         game.Frames(3);
       },
       // Each win went on to the next level, as the panel's Next would have.
       [](GameHarness&, const LevelInPlay&) {
         ASSERT_NE(Battle::Instance, nullptr);
         EXPECT_FALSE(LevelInPlay::paused());
         EXPECT_EQ(UserDataHelper::data()->levelNow, 5);
       }},
      {"LoginPanel", "{\"name\": ", "Prefabs/UI/LoginPanel.json: not valid JSON at line 1, column 10", false,
       [](GameHarness& game) { game.Frames(3); }, [](GameHarness&, const LevelInPlay&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    TestAssetRoot assets;
    std::filesystem::copy(TILERISE_SOURCE_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
    const std::string file = std::string("Prefabs/UI/") + c.panel + ".json";
    std::filesystem::remove(assets.path() / file);
    if (c.text) assets.Write(file, c.text);
    GameHarness game;
    game.globals.SetAssetRoot(assets.path());
    LevelInPlay level(game);
    if (c.inLevel) {
      ASSERT_NO_FATAL_FAILURE(level.Start({.gold = 0}));
    } else {
      game.Start();
    }

    for (int time = 0; time < 2; ++time) ASSERT_NO_FATAL_FAILURE(c.open(game));
    game.Seconds(1);

    EXPECT_EQ(level.panels(c.panel), 0);
    const std::vector<std::string> errors = ErrorLines(game);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    c.check(game, level);
  }
}

}  // namespace
