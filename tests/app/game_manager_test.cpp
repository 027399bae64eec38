/*
 * Starts the game in its harness and checks what start-up leaves behind: the stored record, the
 * loaded tables, the login events and a single application object. The stored record is what
 * separates a first day from a later login, so the second test carries it from one harness to
 * another.
 */
#include "app/game_manager.h"

#include <gtest/gtest.h>

#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/resources/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"
#include "support/game_harness.h"
#include "ui/login_scene.h"

namespace {

std::vector<std::string> EventNames(const CaptureAttribution& events) {
  std::vector<std::string> names;
  for (const auto& e : events.events) names.push_back(e.name);
  return names;
}

TEST(GameManagerTest, StartUpLoadsTheRecordAndTablesWithTheLogOffAndReportsTheFirstDay) {
  GameHarness game;
  game.Start();
  ASSERT_NE(UserDataHelper::data(), nullptr);
  EXPECT_EQ(UserDataHelper::data()->levelNow, 1);
  EXPECT_NE(game.store.GetString(UserData::KEY), "");
  EXPECT_GE(DataCfg::instance.MaxDifficultyId, DataCfg::instance.MinDifficultyId);
  EXPECT_EQ(EventNames(game.events), (std::vector<std::string>{"LoginDaily_Firstday", "LoginDaily_Times"}));
  // The greeting lines went to a log that was already switched off.
  EXPECT_FALSE(game.log->Contains("nihao"));
  ASSERT_NE(LoginScene::instance, nullptr);
  EXPECT_TRUE(LoginScene::instance->endLoadDataFlag);
}

TEST(GameManagerTest, ALaterStartOnTheSameDayReportsOnlyTheLogin) {
  // Declared outside the block so that it outlives the first harness, which is gone before the
  // second is made; only the record crosses over.
  MemoryPreferenceStore kept;
  {
    GameHarness first;
    first.Start();
    kept.SetString(UserData::KEY, first.store.GetString(UserData::KEY));
  }
  GameHarness again;
  again.store.SetString(UserData::KEY, kept.GetString(UserData::KEY));
  again.Start();
  EXPECT_EQ(EventNames(again.events), std::vector<std::string>{"LoginDaily_Times"});
}

TEST(GameManagerTest, ASecondApplicationObjectRemovesItselfAndStartsNothing) {
  GameHarness game;
  game.Start();
  SceneObject* first = game.Find("GameManager");
  ASSERT_NE(first, nullptr);
  Ref<SceneObject> kept = first;

  // Loading the first scene again brings in a second application object beside the one that was
  // kept.
  ASSERT_TRUE(SceneLoader::Load(game.engine, "Scenes/Main"));
  game.Frames(2);

  EXPECT_TRUE(kept);
  int managers = 0;
  for (SceneObject* root : game.engine.rootObjects()) managers += root->GetComponent<GameManager>() != nullptr;
  EXPECT_EQ(managers, 1);
  // Still the two events of the first start; another start would have added at least
  // LoginDaily_Times.
  EXPECT_EQ(game.events.events.size(), 2u);
}

}  // namespace
