/*
 * Takes the start panel from its level label to a running battle, and on through a loss to the end
 * panel. Each test builds its own GameHarness, fills the store before Start where a record is
 * needed, and then acts by clicking scene paths. Results are read back from the scene, the statics
 * of Battle and BattleData, the player record and the logged events. Battle::Instance is the sign
 * that a level exists, so it is null while the start panel waits and again after the way home.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "first_level_guide.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"
#include "ui/end_panel.h"
#include "ui/login_scene.h"

namespace {

const char* const kStart = "Canvas/LoginPanel/Card/Start";

std::string Label(const GameHarness& game, const std::string& path) {
  SceneObject* label = game.Find(path);
  // A missing object gives a text naming its path, so a comparison fails with that path in the
  // message instead of dereferencing null.
  return label ? label->GetComponent<Text>()->text : "(no " + path + ")";
}

std::string LevelLabel(const GameHarness& game) { return Label(game, "Canvas/LoginPanel/Card/Level"); }

TEST(LoginPanelTest, TheFirstRunShowsLevelOneAndStartsItOnlyOnceTheRecordIsIn) {
  GameHarness game;
  game.Start();
  EXPECT_EQ(LevelLabel(game), "Level 1");
  // Counted here because launching may log the event too; the checks below look only at what a
  // press adds.
  std::size_t loginsAtLaunch = game.events.Named("LoginDaily_Times").size();

  // With the flag down the press still lands on the button, but no battle may open, the panel
  // stays and no login is logged.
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
  // The record has to be in the store before Start for the label to show level 4 and the battle to
  // take difficulty 3.
  game.store.SetString(UserData::KEY, R"({"gold":40,"itemClear":1,"itemTimeSlow":0,"musicOn":false,"audioOn":false,)"
                                      R"("daysSign":2,"daysNewTime":61,"levelNow":4,"levelDifficulty":3})");
  game.Start();
  EXPECT_EQ(LevelLabel(game), "Level 4");
  ASSERT_TRUE(game.Click(kStart));
  EXPECT_EQ(BattleData::Level, 4);
  EXPECT_EQ(BattleData::Difficulty, 3);
}

// The whole way a player goes when nothing is tapped on the board: start, the first level's
// guide followed, the board rises to the fail line, the level is lost and the loss panel shows the target still open.
// From there the level starts again, or the back key brings the start panel back at the same level.
TEST(LoginPanelTest, AnUntouchedBoardLosesTheLevelAndOffersItAgain) {
  for (bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "restart" : "back key");
    GameHarness game({2026, 3, 2, 9, 30, 0, 0, 61}, GameHarness::Drawing::LastFrameOnly);
    game.Start();
    ASSERT_TRUE(game.Click(kStart));
    ASSERT_NE(Battle::mapController, nullptr);
    FollowTheGuide(game);  // the first level stops the board until its guide has been followed

    // The bound of 14400 frames, 240 seconds at 60 frames a second, ends the loop if the board
    // never reaches the line; the assertion after it then reports that.
    int frames = 0;
    while (!Battle::Instance->isPause && frames++ < 60 * 240) game.Frames(1);
    ASSERT_TRUE(Battle::Instance->isPause) << "the board never reached the fail line";
    EXPECT_GT(Battle::mapController->GetFirstCellPosition().y, Battle::mapController->FailHight);
    game.Frames(1);
    SceneObject* lose = game.Find("Canvas/EndPanel/Card/Lose");
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(lose->activeInHierarchy());
    EXPECT_EQ(Label(game, "Canvas/EndPanel/Card/Level"), "Level 1");
    if (restart) {
      std::filesystem::path shot = std::filesystem::temp_directory_path() / "tilerise-lost-board.png";
      ASSERT_TRUE(game.Screenshot(shot.string()));
      EXPECT_GT(std::filesystem::file_size(shot), 10000u);
      ASSERT_TRUE(game.Click("Canvas/EndPanel/Card/Lose/Restart"));
      ASSERT_NE(Battle::Instance, nullptr);
      EXPECT_FALSE(Battle::Instance->isPause);
      EXPECT_EQ(BattleData::Level, 1);
      // One event from the first start and one from the restart.
      EXPECT_EQ(game.events.Named("LevelStart").size(), 2u);
    } else {
      EXPECT_TRUE(game.Find("Canvas/EndPanel")->GetComponent<EndPanel>()->OnBackKey());
      game.Frames(2);
      EXPECT_EQ(Battle::Instance, nullptr);
      EXPECT_EQ(LevelLabel(game), "Level 1");
    }
    EXPECT_EQ(game.Find("Canvas/EndPanel"), nullptr);
    // A loss leaves the record at level 1, whichever way the end panel was left.
    EXPECT_EQ(UserDataHelper::data()->levelNow, 1);
  }
}

}  // namespace
