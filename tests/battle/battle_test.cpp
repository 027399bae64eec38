/*
 * Follows a battle from start to exit and checks what it leaves in the shared state: the static
 * holders, the global timer list, the canvas, the player record and its saved text. Pausing,
 * ending, restarting and leaving are driven through the battle's own calls and its exit event.
 * Tests that loop over cases leave the battle at the end of each pass so that the next one starts
 * afresh. The later tests store a difficulty that has no record and check that it is mended on
 * loading, and the last one does so through the whole game and its start button.
 */
#include "battle/battle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_data.h"
#include "battle/level_generate.h"
#include "battle/map_controller.h"
#include "battle_scene.h"
#include "core/g_timer.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "data/user_data_manager.h"
#include "platform/scene/scene_object.h"
#include "support/game_harness.h"

namespace {
// Looks at direct children only, so a node of the same name deeper in the tree does not count.
int CountChildren(const SceneObject& parent, const std::string& name) {
  int n = 0;
  for (const auto& c : parent.children()) n += c->name == name ? 1 : 0;
  return n;
}
}  // namespace

TEST_F(BattleScene, PauseFreezesEveryDelayOfTheBattle) {
  struct Case {
    const char* what;
    float pauseAt;
    std::function<void()> before;  // just before the pause
    SpeedStatus during;
    float remaining;  // of the pending change, in seconds of play
  };
  // In the first row the opening is paused one second in with about half a second left. In the
  // second the opening is long over, and the frost has its full two seconds to go.
  const Case cases[] = {
      {"the end of the rapid opening", 1.0f, [] {}, SpeedStatus::Rapid, 0.5f},
      {"the end of frost", 3.0f, [] { Board().slow(2); }, SpeedStatus::Slow, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBattle(2, 2);
    Seconds(c.pauseAt);
    c.before();
    const float y = Board().trans->transform.position().y;
    const std::size_t cells = Board().tileContainers.size();
    Battle::Instance->pause(true);
    // Far longer than either remaining delay, so a timer that kept running through the pause would
    // have changed the speed by now.
    Seconds(20);
    EXPECT_EQ(Board().trans->transform.position().y, y);
    EXPECT_EQ(Board().speedStatus, c.during);
    // An unchanged cell count shows that no new rows were laid out during the pause.
    EXPECT_EQ(Board().tileContainers.size(), cells);
    Battle::Instance->pause(false);
    // The change is caught between two checks: for the opening, still rapid after 0.4 s of further
    // play and normal after 0.6 s.
    Seconds(c.remaining - 0.1f);
    EXPECT_EQ(Board().speedStatus, c.during);
    EXPECT_GT(Board().trans->transform.position().y, y);
    Seconds(0.2f);
    EXPECT_EQ(Board().speedStatus, SpeedStatus::Normal);
    EXPECT_FLOAT_EQ(Board().moveSpeed, BattleData::cfgDiff.scrollSpeed);
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

TEST_F(BattleScene, OnlyTheFirstOfTwoLevelEndsInOneFrameCounts) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "won, then lost" : "lost, then won");
    StartBattle(3, 3);
    // A copy, because data() points at the live record that levelEnd is about to change.
    const UserData before = *UserDataHelper::data();
    Battle::Instance->levelEnd(first);
    // The first end leaves the battle paused, and an end that comes while paused is ignored.
    Battle::Instance->levelEnd(!first);
    EXPECT_TRUE(Battle::Instance->isPause);
    const UserData& after = *UserDataHelper::data();
    EXPECT_EQ(after.levelNow, before.levelNow + (first ? 1 : 0));
    // The step up or down must follow the first result. Had the second one counted too, the
    // difficulty would have moved twice.
    EXPECT_EQ(after.levelDifficulty,
              DataCfg::instance.NextDifficulty(before.levelDifficulty, BattleData::cfgDiff.group, first));
    // The result is already in the store at this point, not just in memory.
    EXPECT_EQ(store.GetString(UserData::KEY), after.ToJson());
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

TEST_F(BattleScene, ALevelEndWhilePausedIsIgnored) {
  StartBattle(3, 3);
  const UserData before = *UserDataHelper::data();
  Battle::Instance->pause(true);
  Battle::Instance->levelEnd(true);
  EXPECT_EQ(*UserDataHelper::data(), before);
  Battle::Instance->pause(false);
  // The board climbs again after the pause, so the ignored end did not stop the battle either.
  const float y = Board().trans->transform.position().y;
  Step(10);
  EXPECT_GT(Board().trans->transform.position().y, y);
}

TEST_F(BattleScene, RestartBuildsAFreshBattleAndDropsTheOldOnesDelays) {
  StartBattle(4, 4);
  Battle* old = Battle::Instance;
  MapController* oldBoard = Battle::mapController;
  // A Ref, unlike the two raw pointers above, turns null when its object is destroyed, which is
  // how the old root is seen to be gone.
  Ref<SceneObject> oldRoot = Battle::rootTrans;
  Seconds(0.5f);  // the rapid opening of the old board is still pending
  Battle::Instance->reStart();

  const UserData& record = *UserDataHelper::data();
  EXPECT_NE(Battle::Instance, old);
  EXPECT_NE(Battle::mapController, oldBoard);
  // A restart takes level and difficulty from the player record, not from the arguments of the
  // earlier start.
  EXPECT_EQ(BattleData::Level, record.levelNow);
  EXPECT_EQ(BattleData::Difficulty, record.levelDifficulty);
  EXPECT_GE(BattleData::TileType, 1);
  EXPECT_LE(BattleData::TileType, 5);
  EXPECT_FALSE(oldRoot);
  ASSERT_TRUE(Battle::rootTrans);
  EXPECT_EQ(CountChildren(*canvas, "BattleRoot"), 1);
  EXPECT_EQ(canvas->child(0), Battle::rootTrans.get());
  // One entry is the new battle's timer; a second would mean the old one was still being pumped.
  EXPECT_EQ(GTimer::instance.updateList.size(), 1u);

  // Long enough for the opening to end on the new board, so a delay left over from the old battle
  // would have fired as well.
  Seconds(3);
  EXPECT_EQ(oldBoard->speedStatus, SpeedStatus::Rapid);  // its delay never fired
  EXPECT_EQ(Battle::mapController->speedStatus, SpeedStatus::Normal);
}

TEST_F(BattleScene, LeavingEmptiesTheHoldersAndKeepsTheLevelPlayed) {
  struct Case {
    int level;
    bool guide;
  };
  // Level 1 comes with the guide's lightingNode and level 2 without it.
  for (const Case& c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.level);
    StartBattle(c.level, c.level);
    EXPECT_EQ(CountChildren(*canvas, "lightingNode"), c.guide ? 1 : 0);
    if (c.guide) {
      // The last child of the canvas, while BattleRoot is the first, so the guide node lies over
      // the board.
      EXPECT_EQ(canvas->child(canvas->childCount() - 1)->name, "lightingNode");
    }
    EXPECT_EQ(canvas->child(0)->name, "BattleRoot");

    Battle::eevent->Execute(EEventName::BT_EXIT, true);
    EXPECT_EQ(Battle::Instance, nullptr);
    EXPECT_EQ(Battle::eevent, nullptr);
    EXPECT_EQ(Battle::gTimer, nullptr);
    EXPECT_EQ(Battle::mapController, nullptr);
    EXPECT_EQ(Battle::levelGenerate, nullptr);
    EXPECT_FALSE(Battle::rootTrans);
    EXPECT_EQ(CountChildren(*canvas, "BattleRoot"), 0);
    EXPECT_TRUE(GTimer::instance.updateList.empty());
    // Level, difficulty and its record stay readable after the exit, although the holders above
    // are empty.
    EXPECT_EQ(BattleData::Level, c.level);
    EXPECT_EQ(BattleData::Difficulty, c.level);
    EXPECT_EQ(BattleData::cfgDiff.id, c.level);
    // The node hangs on the canvas itself and not under BattleRoot, so any that remains is removed
    // before the next case counts them.
    for (const auto& child : canvas->children())
      if (child->name == "lightingNode") child->Destroy();
  }
}

TEST_F(BattleScene, ADifficultyWithoutARecordStartsNothing) {
  Battle::Start(5, 999);
  EXPECT_EQ(Battle::Instance, nullptr);
  // The canvas has no children, so the start gave up before building a root.
  EXPECT_EQ(canvas->childCount(), 0);
  EXPECT_TRUE(log->Contains("Json/cfbt_levelDifficulty: no record with id 999"));
}

// A stored difficulty the table has no record for is mended, when the record is loaded, to the
// nearest record by id (the lower of two as near), said in one error line, and put right in the
// saved record; the level then starts there.
TEST_F(BattleScene, AStoredDifficultyWithoutARecordPlaysTheNearestAndKeepsIt) {
  struct Case {
    const char* what;
    std::string stored;  // the saved record's text after its first eight fields
    int used;
  };
  // Left without its closing brace, which each case adds, with or without the difficulty field.
  const std::string head = R"({"gold":100,"itemClear":1,"itemTimeSlow":1,"musicOn":true,"audioOn":true,)"
                           R"("daysSign":1,"daysNewTime":1,"levelNow":7)";
  // With 12 to 14 erased, 14 is one away from 15 and three from 11, so it becomes 15. The value 13
  // is two away from both, and the lower id wins.
  const Case cases[] = {
      {"a record without the key", "}", 1},
      {"below the smallest id", R"(,"levelDifficulty":-5})", 1},
      {"between two ids, nearer the higher", R"(,"levelDifficulty":14})", 15},
      {"between two ids, as near to both", R"(,"levelDifficulty":13})", 11},
      {"above the largest id", R"(,"levelDifficulty":999})", 40},
  };
  auto& records = DataCfg::instance.cfbt_levelDifficultyDic;
  // The tables are loaded once for every test: the shipped ones go back however this one ends.
  struct Restore {
    std::map<int, cfbt_levelDifficulty>& records;
    // Copied when `restore` is built, which has to happen before the erase below.
    const std::map<int, cfbt_levelDifficulty> shipped = records;
    ~Restore() { records = shipped; }
  } restore{records};
  ASSERT_EQ(records.begin()->first, 1);
  ASSERT_EQ(records.rbegin()->first, 40);
  for (int id : {12, 13, 14}) records.erase(id);  // a gap between 11 and 15
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also drops the mended text kept by the previous case, so the check on MENDED_KEY sees only
    // what this load wrote.
    store.DeleteAll();
    store.SetString(UserData::KEY, head + c.stored);
    log->lines.clear();
    // SetUp has already loaded a record, so this loads again from the text just stored. The log
    // was emptied just before, and errors are gathered before the battle starts, so only this load
    // can add to them.
    UserDataManager::instance.Get({});
    std::vector<std::string> errors;
    for (const auto& line : log->lines)
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    Battle::StartNext();

    ASSERT_NE(Battle::Instance, nullptr);
    EXPECT_EQ(BattleData::Level, 7);
    // The battle, the live record and the saved text must agree; otherwise the next load would
    // have to mend the value again.
    EXPECT_EQ(BattleData::Difficulty, c.used);
    EXPECT_EQ(UserDataHelper::data()->levelDifficulty, c.used);
    EXPECT_EQ(UserData::FromJson(store.GetString(UserData::KEY)).levelDifficulty, c.used);
    // An ASSERT, because the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("USER_DATA: mended levelDifficulty "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(" to " + std::to_string(c.used) + "; the stored text kept under USER_DATA_MENDED"),
              std::string::npos)
        << errors[0];
    // The original text is kept unchanged beside the mended record.
    EXPECT_EQ(store.GetString(UserDataManager::MENDED_KEY), head + c.stored);
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

// The whole way from the start button: a stored difficulty the table lacks still starts a level.
TEST(BattleStart, TheStartButtonPlaysANearDifficultyForOneWithoutARecord) {
  GameHarness game;
  // Stored before Start, so that the game finds this record when it comes up.
  game.store.SetString(UserData::KEY, R"({"gold":40,"itemClear":1,"itemTimeSlow":0,"musicOn":false,"audioOn":false,)"
                                      R"("daysSign":2,"daysNewTime":61,"levelNow":4,"levelDifficulty":4000})");
  game.Start();
  game.globals.SetLogEnabled(false);  // as the game runs after start-up
  ASSERT_TRUE(game.Click("Canvas/LoginPanel/Card/Start"));
  game.globals.SetLogEnabled(true);
  ASSERT_NE(Battle::Instance, nullptr);
  EXPECT_EQ(BattleData::Level, 4);
  // 4000 lies above the largest id, so the nearest record is the last one, 40.
  EXPECT_EQ(BattleData::Difficulty, 40);
  EXPECT_EQ(UserData::FromJson(game.store.GetString(UserData::KEY)).levelDifficulty, 40);
  EXPECT_TRUE(game.log->Contains("USER_DATA: mended levelDifficulty 4000 (no such level) to 40"));
}
