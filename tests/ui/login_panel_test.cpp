#include <gtest/gtest.h>

#include <filesystem>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"
#include "ui/login_scene.h"

namespace {

const char* const kStart = "Canvas/LoginPanel/Card/Start";

std::string LevelLabel(const GameHarness& game) {
  SceneObject* label = game.Find("Canvas/LoginPanel/Card/Level");
  return label ? label->GetComponent<Text>()->text : "(no start panel)";
}

TEST(LoginPanelTest, TheFirstRunShowsLevelOneAndStartsItOnlyOnceTheRecordIsIn) {
  GameHarness game;
  game.Start();
  EXPECT_EQ(LevelLabel(game), "Level 1");
  std::size_t loginsAtLaunch = game.events.Named("LoginDaily_Times").size();

  LoginScene::instance->endLoadDataFlag = false;
  ASSERT_TRUE(game.Click(kStart));
  EXPECT_EQ(Battle::Instance, nullptr);
  EXPECT_NE(game.Find("Canvas/LoginPanel"), nullptr);
  EXPECT_EQ(game.events.Named("LoginDaily_Times").size(), loginsAtLaunch);

  LoginScene::instance->endLoadDataFlag = true;
  ASSERT_TRUE(game.Click(kStart));
  ASSERT_NE(Battle::Instance, nullptr);
  EXPECT_EQ(BattleData::Level, 1);
  EXPECT_EQ(BattleData::Difficulty, 1);
  EXPECT_EQ(game.Find("Canvas/LoginPanel"), nullptr);
  EXPECT_EQ(game.events.Named("LoginDaily_Times").size(), loginsAtLaunch + 1);
  EXPECT_EQ(game.events.Named("LevelStart").size(), 1u);
}

TEST(LoginPanelTest, AStoredRecordStartsItsLevelAtItsDifficulty) {
  GameHarness game;
  game.store.SetString(UserData::KEY, R"({"gold":40,"itemClear":1,"itemTimeSlow":0,"musicOn":false,"audioOn":false,)"
                                      R"("daysSign":2,"daysNewTime":61,"levelNow":4,"levelDifficulty":3})");
  game.Start();
  EXPECT_EQ(LevelLabel(game), "Level 4");
  ASSERT_TRUE(game.Click(kStart));
  EXPECT_EQ(BattleData::Level, 4);
  EXPECT_EQ(BattleData::Difficulty, 3);
}

// The whole way a player goes when nothing is tapped on the board: start, the board rises to
// the fail line, the level is lost and the start panel comes back at the same level.
TEST(LoginPanelTest, AnUntouchedBoardLosesTheLevelAndComesBackToTheStartPanel) {
  GameHarness game({2026, 3, 2, 9, 30, 0, 0, 61}, GameHarness::Drawing::LastFrameOnly);
  game.Start();
  ASSERT_TRUE(game.Click(kStart));
  ASSERT_NE(Battle::mapController, nullptr);

  int frames = 0;
  while (!Battle::Instance->isPause && frames++ < 60 * 240) game.Frames(1);
  ASSERT_TRUE(Battle::Instance->isPause) << "the board never reached the fail line";
  EXPECT_GT(Battle::mapController->GetFirstCellPosition().y, Battle::mapController->FailHight);
  EXPECT_TRUE(game.log->Contains("level 1 lost"));
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "tilerise-lost-board.png";
  ASSERT_TRUE(game.Screenshot(shot.string()));
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);

  game.Seconds(2);
  EXPECT_EQ(Battle::Instance, nullptr);
  EXPECT_EQ(LevelLabel(game), "Level 1");
  EXPECT_EQ(UserDataHelper::data()->levelNow, 1);
}

}  // namespace
