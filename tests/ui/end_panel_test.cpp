/*
 * Ends battles directly through levelEnd and checks the end panel that opens: its labels, sounds,
 * reported events, and what each button does to the gold, the level and the battle. Play starts a
 * game from a stored record or from none, and EndLevel then closes its battle as won or lost. Wins
 * cover the rewards and the ways out, while LostLevelTest prepares one half-finished loss for the
 * revive, restart and back key tests. Advertisement outcomes are scripted before Play, because the
 * advertisement loads during it.
 */
#include "ui/end_panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/map_controller.h"
#include "battle/target_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "data/user_data_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/scene_object.h"
#include "platform/testing/scripted_ad_sdk.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/game_harness.h"

namespace {

const char* const kStart = "Canvas/LoginPanel/Card/Start";
const char* const kPanel = "Canvas/EndPanel";
const char* const kWin = "Canvas/EndPanel/Card/Win";
const char* const kLose = "Canvas/EndPanel/Card/Lose";
const char* const kDouble = "Canvas/EndPanel/Card/Win/Double";
const char* const kGold = "Canvas/EndPanel/Card/Win/Gold/Amount";
const char* const kGoldDouble = "Canvas/EndPanel/Card/Win/Double/Amount";
const char* const kRevive = "Canvas/EndPanel/Card/Lose/Revive";
const char* const kRestart = "Canvas/EndPanel/Card/Lose/Restart";

// Level 15 at difficulty 14 (adaptive, targets 1,12|2,9), on a day already counted: a loss
// lowers the difficulty to 13, and no first-day event is due.
const char* const kLevel15 = R"({"gold":50,"itemClear":1,"itemTimeSlow":1,"musicOn":false,"audioOn":true,)"
                             R"("daysSign":2,"daysNewTime":61,"levelNow":15,"levelDifficulty":14})";

// The game started, the first battle begun from the start panel and its advertisement loaded.
void Play(GameHarness& game, const char* record = nullptr) {
  // Without a record the store is left alone, so the game starts as a first run on level 1.
  if (record) game.store.SetString(UserData::KEY, record);
  game.Start();
  ASSERT_TRUE(game.Click(kStart));
  ASSERT_NE(Battle::Instance, nullptr);
  game.Frames(10);
}

// Ends the battle in play with `score` on the battle panel, and runs the end panel's first frame.
void EndLevel(GameHarness& game, bool won, int score = 0) {
  // The score goes in before the battle ends, so that the result can count it. Calling levelEnd
  // directly means no tiles have to be played, and the targets need not be reached for a win.
  Battle::battlePanel->addScore(score);
  Battle::Instance->levelEnd(won);
  game.Frames(1);
}

std::string Label(const GameHarness& game, const std::string& path) {
  SceneObject* label = game.Find(path);
  return label ? label->GetComponent<Text>()->text : "(no " + path + ")";
}

// A missing object and one hidden by itself or by a parent both count as not shown.
bool Shown(const GameHarness& game, const std::string& path) {
  SceneObject* object = game.Find(path);
  return object && object->activeInHierarchy();
}

// Needs the end panel to be open, since the stars are looked up without a null check.
int LitStars(const GameHarness& game) {
  int lit = 0;
  for (const char* star : {"Star1", "Star2", "Star3"})
    lit += game.Find(std::string(kPanel) + "/Card/Stars/" + star)->GetComponent<Toggle>()->isOn();
  return lit;
}

Vec2 CardSize(const GameHarness& game) { return game.Find(std::string(kPanel) + "/Card/Bg")->transform.size(); }

// Counts by name among the canvas's direct children, so a second panel would show up where Find
// returns just one object.
int EndPanels(const GameHarness& game) {
  int count = 0;
  for (const auto& child : game.Find("Canvas")->children()) count += child->name == "EndPanel";
  return count;
}

// Returns a count and not a flag, so that a sound started twice is noticed. Clear the journal
// before the step under test, or earlier entries are counted too.
int HeardWin() {
  int heard = 0;
  for (const AudioJournal::Entry& e : AudioDevice::instance().journal().entries())
    heard += e.event == AudioJournal::Event::Started && e.clip == "Audio/win";
  return heard;
}

// Each of these events carries its value under a key equal to its own name. An event without that
// key makes at() throw, which fails the test.
std::vector<std::string> Params(const GameHarness& game, const std::string& event) {
  std::vector<std::string> out;
  for (const auto& e : game.events.Named(event)) out.push_back(e.values.at(event));
  return out;
}

// The tiles on the board now, to tell later whether the board was swept.
std::vector<Ref<SceneObject>> BoardTiles() {
  // A Ref turns false once its object is gone, which lets StillThere count the survivors later
  // without touching destroyed tiles.
  std::vector<Ref<SceneObject>> tiles;
  for (const auto& cell : Battle::mapController->tileContainers)
    if (cell->tile && cell->tile->trans) tiles.push_back(cell->tile->trans);
  return tiles;
}

int StillThere(const std::vector<Ref<SceneObject>>& tiles) {
  int alive = 0;
  for (const auto& tile : tiles) alive += static_cast<bool>(tile);
  return alive;
}

struct WinCase {
  int score;  // of level 1's 600
  int stars;
  // A pointer to the config field and not a number, so the expected gold is read from the config
  // in use once the game has started.
  int cf_const::*reward;  // null: no gold
};

TEST(EndPanelTest, AWinShowsItsStarsScoreAndTheGoldOfItsStars) {
  const WinCase cases[] = {
      {0, 0, nullptr},
      {200, 1, &cf_const::RewardOneStar},
      {400, 2, &cf_const::RewardTwoStar},
      {600, 3, &cf_const::RewardThreeStar},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "score " << c.score);
    GameHarness game;
    Play(game);
    // Drops what start-up and the battle have played, so that only the end panel's sounds are
    // counted.
    AudioDevice::instance().journal().Clear();
    EndLevel(game, true, c.score);

    const int gold = c.reward ? DataCfg::instance.const_config.*c.reward : 0;
    EXPECT_TRUE(game.log->Contains("set succss"));
    EXPECT_EQ(Label(game, "Canvas/EndPanel/Card/Level"), "Level 1");
    EXPECT_EQ(LitStars(game), c.stars);
    EXPECT_EQ(Label(game, "Canvas/EndPanel/Card/Win/Score"), "SCORE: " + std::to_string(c.score));
    EXPECT_EQ(Label(game, kGold), "+" + std::to_string(gold));
    // The offer shows the total after doubling, not the extra amount. Without stars both labels
    // read "+0".
    EXPECT_EQ(Label(game, kGoldDouble), "+" + std::to_string(2 * gold));
    EXPECT_TRUE(Shown(game, kWin));
    EXPECT_TRUE(Shown(game, "Canvas/EndPanel/Card/StarLight"));
    EXPECT_FALSE(Shown(game, kLose));
    // The card is taller on a win than on a loss, which has 592 here.
    EXPECT_EQ(CardSize(game), Vec2(480, 668));
    EXPECT_EQ(HeardWin(), 1);
    EXPECT_EQ(Params(game, "LevelGame_Complete"), std::vector<std::string>{"1"});
  }
}

// The offer to double the gold: a watched advertisement doubles it and takes the offer away;
// one that is not ready, fails to show or is closed early leaves everything as it was.
TEST(EndPanelTest, OnlyAWatchedAdvertisementDoublesTheGoldThatNextGrants) {
  enum class Ad { Watched, NotReady, DisplayFails, ClosedEarly };
  struct Case {
    Ad ad;
    int factor;
  };
  for (const Case& c :
       {Case{Ad::Watched, 2}, Case{Ad::NotReady, 1}, Case{Ad::DisplayFails, 1}, Case{Ad::ClosedEarly, 1}}) {
    SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(c.ad));
    GameHarness game;
    // Set before Play, which runs start-up and the frames in which the advertisement would load.
    if (c.ad == Ad::NotReady)
      for (int i = 0; i < 6; ++i) game.ads().ScriptLoadFails(2);  // nothing loads for a minute
    if (c.ad == Ad::DisplayFails) game.ads().ScriptDisplayFails(3);
    if (c.ad == Ad::ClosedEarly) game.ads().ScriptCloseEarly();
    Play(game);
    const int goldBefore = UserDataHelper::data()->gold;
    const int reward = DataCfg::instance.const_config.RewardTwoStar;
    EndLevel(game, true, 400);

    ASSERT_TRUE(game.Click(kDouble));
    game.Frames(5);
    EXPECT_EQ(game.events.Named("Ad_Click_AdLevelCoin").size(), 1u);
    // A watched advertisement raises this label to twice the reward, while the offer's own label
    // stays at that same total.
    EXPECT_EQ(Label(game, kGold), "+" + std::to_string(c.factor * reward));
    EXPECT_EQ(Label(game, kGoldDouble), "+" + std::to_string(2 * reward));
    EXPECT_EQ(Shown(game, kDouble), c.factor == 1);
    EXPECT_EQ(UserDataHelper::data()->gold, goldBefore) << "the gold waits for the panel to close";

    ASSERT_TRUE(game.Click("Canvas/EndPanel/Card/Win/Next"));
    EXPECT_EQ(game.Find(kPanel), nullptr);
    EXPECT_EQ(UserDataHelper::data()->gold, goldBefore + c.factor * reward);
    // The stored record is read as well, so a grant that changed the gold only in memory would
    // fail.
    EXPECT_EQ(UserData::FromJson(game.store.GetString(UserData::KEY)).gold, goldBefore + c.factor * reward);
    EXPECT_EQ(Params(game, "LevelComplete_Continue"), std::vector<std::string>{"1"});
    ASSERT_NE(Battle::Instance, nullptr);
    EXPECT_EQ(BattleData::Level, 2);
    EXPECT_FALSE(Battle::Instance->isPause);
  }
}

TEST(EndPanelTest, AWinOnTheFirstDayEverPlayedIsReportedAsSuch) {
  struct Case {
    const char* record;  // null: the first run
    std::vector<std::string> firstDay;
  };
  // The first run is on level 1 and reports the extra event; kLevel15 has a day counted already
  // and must not.
  const Case cases[] = {
      {nullptr, {"1"}},
      {kLevel15, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record ? "a later day" : "the first day");
    GameHarness game;
    Play(game, c.record);
    EndLevel(game, true, 300);
    // Read after the end but before leaving the panel, so it still names the level just played.
    const std::string level = std::to_string(BattleData::Level);
    EXPECT_EQ(Params(game, "LevelGame_Complete"), std::vector<std::string>{level});
    EXPECT_EQ(Params(game, "LevelFin_Firstday_Level"), c.firstDay);
    EXPECT_TRUE(game.events.Named("LevelGame_Fail").empty());
  }
}

// Home, and the back key on a win, grant the gold while the battle is still there, then open the
// start panel at the next level; the battle goes after them.
TEST(EndPanelTest, LeavingAWinForHomeGrantsTheGoldBeforeTheStartPanelOpens) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "home button");
    GameHarness game;
    Play(game);
    const int goldBefore = UserDataHelper::data()->gold;
    EndLevel(game, true, 400);
    // Starts as true, so the check below also fails if the gold is granted without any
    // notification.
    bool startPanelAtGrant = true;
    UserDataManager::instance.OnValueChanged.Add([&](FiledUserData field, std::int32_t) {
      if (field == FiledUserData::gold) startPanelAtGrant = game.Find("Canvas/LoginPanel") != nullptr;
    });

    if (backKey) {
      // Calls the panel's handler directly, then gives the game two frames to leave the battle
      // before the checks.
      EXPECT_TRUE(game.Find(kPanel)->GetComponent<EndPanel>()->OnBackKey());
      game.Frames(2);
    } else {
      ASSERT_TRUE(game.Click("Canvas/EndPanel/Card/Win/Home"));
    }
    EXPECT_FALSE(startPanelAtGrant);
    EXPECT_EQ(UserDataHelper::data()->gold, goldBefore + DataCfg::instance.const_config.RewardTwoStar);
    EXPECT_EQ(Params(game, "LevelComplete_Back"), std::vector<std::string>{"1"});
    EXPECT_EQ(Battle::Instance, nullptr);
    EXPECT_EQ(game.Find(kPanel), nullptr);
    // The win has already moved the player on from level 1, even though Next was not used.
    EXPECT_EQ(Label(game, "Canvas/LoginPanel/Card/Level"), "Level 2");
  }
}

// Level 15 lost with its first target reached and 3 of the second's 9 collected.
class LostLevelTest : public testing::Test {
 protected:
  void SetUp() override {
    Play(game, kLevel15);
    // The level's targets are 1,12|2,9, and this map turns the target keys 1 and 2 into the values
    // checkTarget takes. Adding 12 completes the first target; adding 3 leaves the second 6 short.
    const std::map<int, int>& picked = *TargetController::titlenumDic;
    Battle::targetController->checkTarget(picked.at(1), 12);
    Battle::targetController->checkTarget(picked.at(2), 3);
    // Taken before the battle ends, so that the revive test can tell these tiles from those that
    // arrive after the sweep.
    board = BoardTiles();
    ASSERT_FALSE(board.empty());
    AudioDevice::instance().journal().Clear();
    EndLevel(game, false);
  }

  GameHarness game;
  // Declared after the game and therefore destroyed before it, so the references go before the
  // objects they refer to.
  std::vector<Ref<SceneObject>> board;
};

TEST_F(LostLevelTest, ShowsOnlyTheOpenTargetsWithTheirCountsAndNoStar) {
  EXPECT_TRUE(game.log->Contains("set succss"));
  EXPECT_EQ(Label(game, "Canvas/EndPanel/Card/Level"), "Level 15");
  EXPECT_TRUE(Shown(game, kLose));
  EXPECT_FALSE(Shown(game, kWin));
  EXPECT_FALSE(Shown(game, "Canvas/EndPanel/Card/StarLight"));
  EXPECT_EQ(LitStars(game), 0);
  EXPECT_EQ(CardSize(game), Vec2(480, 592));
  EXPECT_EQ(HeardWin(), 0);
  EXPECT_EQ(Params(game, "LevelGame_Fail"), std::vector<std::string>{"15"});
  EXPECT_TRUE(game.events.Named("LevelGame_Complete").empty());

  // The same picture as the battle's own row of that target.
  const SceneObject* barRow = nullptr;
  // Finds the row still active in the battle's own target bar; the row of the target already
  // reached is expected to be hidden.
  for (const auto& row : Battle::rootTrans->Find("target/Container")->children())
    if (row->activeSelf()) barRow = row.get();
  ASSERT_NE(barRow, nullptr);
  std::vector<const SceneObject*> rows;
  for (const auto& row : game.Find("Canvas/EndPanel/Card/Lose/Targets/Container")->children())
    if (row->activeSelf()) rows.push_back(row.get());
  ASSERT_EQ(rows.size(), 1u);
  // The row shows what is still to collect: 9 wanted less 3 collected.
  EXPECT_EQ(rows[0]->Find("num")->GetComponent<Text>()->text, "6");
  EXPECT_EQ(rows[0]->Find("img")->GetComponent<Image>()->sprite, barRow->Find("img")->GetComponent<Image>()->sprite);
}

TEST_F(LostLevelTest, AWatchedReviveSweepsTheBoardAndPlaysOnAtTheLoweredDifficulty) {
  // The loss itself lowered the difficulty from 14, before any button was pressed.
  EXPECT_EQ(UserDataHelper::data()->levelDifficulty, 13);
  const int goldBefore = UserDataHelper::data()->gold;
  ASSERT_TRUE(game.Click(kRevive));
  game.Frames(5);
  EXPECT_EQ(game.events.Named("Ad_Reward_AdRevive").size(), 1u);
  EXPECT_EQ(game.Find(kPanel), nullptr);
  ASSERT_NE(Battle::Instance, nullptr);
  EXPECT_FALSE(Battle::Instance->isPause);

  // Time for the sweep to finish and for new rows to come in.
  game.Seconds(3);
  EXPECT_EQ(StillThere(board), 0) << "the board was not swept";
  EXPECT_FALSE(BoardTiles().empty()) << "no new rows after the sweep";
  EXPECT_FALSE(Battle::Instance->isPause);
  EXPECT_EQ(BattleData::Level, 15);
  EXPECT_EQ(UserDataHelper::data()->levelNow, 15);
  // Still 13: reviving neither gives the lost step back nor takes another one.
  EXPECT_EQ(UserDataHelper::data()->levelDifficulty, 13);
  EXPECT_EQ(UserDataHelper::data()->gold, goldBefore);
}

// Does not use LostLevelTest, whose SetUp has already run Play by the time a test body could
// script the advertisement.
TEST(EndPanelAdTest, AReviveAdvertisementThatDoesNotPayChangesNothing) {
  enum class Ad { NotReady, DisplayFails, ClosedEarly };
  for (Ad ad : {Ad::NotReady, Ad::DisplayFails, Ad::ClosedEarly}) {
    SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(ad));
    GameHarness game;
    if (ad == Ad::NotReady)
      for (int i = 0; i < 6; ++i) game.ads().ScriptLoadFails(2);
    if (ad == Ad::DisplayFails) game.ads().ScriptDisplayFails(3);
    if (ad == Ad::ClosedEarly) game.ads().ScriptCloseEarly();
    Play(game, kLevel15);
    std::vector<Ref<SceneObject>> board = BoardTiles();
    EndLevel(game, false);

    ASSERT_TRUE(game.Click(kRevive));
    // The same wait in which a paid revive clears the board, so tiles that remain show that no
    // sweep began.
    game.Seconds(3);
    // The click is reported even when the advertisement pays nothing.
    EXPECT_EQ(game.events.Named("Ad_Click_AdRevive").size(), 1u);
    EXPECT_TRUE(Shown(game, kLose));
    EXPECT_TRUE(Battle::Instance->isPause);
    EXPECT_EQ(StillThere(board), static_cast<int>(board.size()));
  }
}

TEST_F(LostLevelTest, RestartPlaysTheSameLevelAgainAtTheLoweredDifficulty) {
  ASSERT_TRUE(game.Click(kRestart));
  EXPECT_EQ(game.Find(kPanel), nullptr);
  ASSERT_NE(Battle::Instance, nullptr);
  EXPECT_FALSE(Battle::Instance->isPause);
  EXPECT_EQ(BattleData::Level, 15);
  EXPECT_EQ(BattleData::Difficulty, 13);
  // One entry for the first attempt and one for the restart, both on level 15.
  EXPECT_EQ(Params(game, "LevelStart"), (std::vector<std::string>{"15", "15"}));
  EXPECT_EQ(EndPanels(game), 0);
}

// Unlike the same key on a win, this leaves the player on level 15 and reports no
// LevelComplete_Back.
TEST_F(LostLevelTest, TheBackKeyLeavesToTheStartPanel) {
  EXPECT_TRUE(game.Find(kPanel)->GetComponent<EndPanel>()->OnBackKey());
  game.Frames(2);
  EXPECT_EQ(Battle::Instance, nullptr);
  EXPECT_EQ(game.Find(kPanel), nullptr);
  EXPECT_EQ(Label(game, "Canvas/LoginPanel/Card/Level"), "Level 15");
  EXPECT_TRUE(game.events.Named("LevelComplete_Back").empty());
}

}  // namespace
