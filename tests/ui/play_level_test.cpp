#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle/tile_physics_controller.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "first_level_guide.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/input_service.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/game_harness.h"

namespace {

int LitStars(const GameHarness& game) {
  int lit = 0;
  for (const char* star : {"Star1", "Star2", "Star3"})
    lit += game.Find(std::string("Canvas/EndPanel/Card/Stars/") + star)->GetComponent<Toggle>()->isOn();
  return lit;
}

int GoldForStars(int stars) {
  const cf_const& reward = DataCfg::instance.const_config;
  const int gold[] = {0, reward.RewardOneStar, reward.RewardTwoStar, reward.RewardThreeStar};
  return gold[stars];
}

// A player who looks at the board and taps three tiles of one picture at a time, the way a
// finger does: through the input path, so a tile that is hidden or covered takes no tap.
class Player {
 public:
  explicit Player(GameHarness& game) : game_(game) {}

  // Taps a set of three standing tiles of one picture; false when the board offers none.
  bool ClearOneSet() {
    untappable_.clear();  // the board has moved since the last look
    for (auto& [number, tiles] : StandingTilesByPicture()) {
      if (tiles.size() < 3) continue;
      int chosen = 0;
      for (TileController* tile : tiles) {
        if (Battle::Instance->isPause) return false;  // the level has ended meanwhile
        if (!Tap(*tile)) continue;
        if (++chosen == 3) return true;
      }
    }
    return false;
  }

 private:
  // The tiles a player sees: standing, within the board's window, not chosen yet.
  std::map<int, std::vector<TileController*>> StandingTilesByPicture() const {
    std::map<int, std::vector<TileController*>> byPicture;
    const SceneObject* window = Battle::rootTrans->Find("maproot/mapbg");
    for (const auto& cell : Battle::mapController->tileContainers) {
      TileController* tile = cell->tile;
      if (!tile || !tile->trans || !tile->trans->activeInHierarchy() || tile->isTag) continue;
      Vec3 at = tile->imgTrans->transform.position();
      if (!window->transform.ContainsWorldPoint({at.x, at.y})) continue;
      if (tile->physicController->isFalling() || untappable_.count(tile)) continue;
      byPicture[tile->tileNumber].push_back(tile);
    }
    return byPicture;
  }

  bool Tap(TileController& tile) {
    if (game_.engine.service<InputService>().TapObject(tile.imgTrans.get())) game_.Frames(2);
    if (tile.isTag) return true;
    untappable_.insert(&tile);  // below the board's edge or under something: not in view
    return false;
  }

  GameHarness& game_;
  std::set<TileController*> untappable_;
};

// The first level played from the start panel to its win with real taps: the guide's two steps
// followed, sets clear, stars fly to the target bar and count, the last target wins, the player record moves on, the
// win panel shows the stars earned and its home button grants their gold and opens the start panel at the next level.
TEST(PlayLevelTest, TappingMatchingTilesWinsTheFirstLevel) {
  GameHarness game({2026, 3, 2, 9, 30, 0, 0, 61}, GameHarness::Drawing::LastFrameOnly);
  game.globals.Seed(20261223);
  game.Start();
  ASSERT_TRUE(game.Click("Canvas/LoginPanel/Card/Start"));
  ASSERT_NE(Battle::Instance, nullptr);
  FollowTheGuide(game);  // after the rapid opening, which brings the rows into view

  Player player(game);
  int sets = 0;
  while (Battle::Instance && !Battle::Instance->isPause && sets < 60) {
    if (player.ClearOneSet()) ++sets;
    game.Seconds(1);  // the stars land, the tiles above fall and settle
  }
  ASSERT_NE(Battle::Instance, nullptr);
  ASSERT_TRUE(Battle::Instance->isPause) << "no win after " << sets << " sets";
  EXPECT_GT(sets, 0);
  EXPECT_EQ(UserDataHelper::data()->levelNow, 2);
  SceneObject* win = game.Find("Canvas/EndPanel/Card/Win");
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->activeInHierarchy());
  const int stars = Battle::battlePanel->starNum;
  EXPECT_EQ(LitStars(game), stars);
  std::filesystem::path shot = std::filesystem::temp_directory_path() / "tilerise-won-level.png";
  EXPECT_TRUE(game.Screenshot(shot.string()));

  const int goldBefore = UserDataHelper::data()->gold;
  ASSERT_TRUE(game.Click("Canvas/EndPanel/Card/Win/Home"));
  EXPECT_EQ(Battle::Instance, nullptr);
  EXPECT_EQ(UserDataHelper::data()->gold, goldBefore + GoldForStars(stars));
  EXPECT_EQ(UserDataHelper::data()->levelNow, 2);
  SceneObject* label = game.Find("Canvas/LoginPanel/Card/Level");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<Text>()->text, "Level 2");
}

// Plays the level in progress until it ends, and tells whether it was won.
bool PlayToTheEnd(GameHarness& game, Player& player, const std::function<void(int sets)>& afterEachSet = {}) {
  int sets = 0;
  while (Battle::Instance && !Battle::Instance->isPause && sets < 60) {
    if (player.ClearOneSet()) {
      ++sets;
      if (afterEachSet) afterEachSet(sets);
    }
    game.Seconds(1);
  }
  return game.Find("Canvas/EndPanel/Card/Win") && game.Find("Canvas/EndPanel/Card/Win")->activeInHierarchy();
}

std::string Shot(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// A first session through the shipped first scene: level 1 won and its gold doubled by an
// advertisement, level 2 lost by letting the board reach the top and revived by one, then left
// for home from the pause panel. The record in the preference store keeps what it earned.
TEST(PlayLevelTest, ASessionWinsDoublesLosesRevivesAndGoesHome) {
  GameHarness game({2026, 3, 2, 9, 30, 0, 0, 61}, GameHarness::Drawing::LastFrameOnly);
  game.globals.Seed(20261224);
  game.Start();
  const int firstGold = UserDataHelper::data()->gold;
  ASSERT_TRUE(game.Click("Canvas/LoginPanel/Card/Start"));
  FollowTheGuide(game);

  Player player(game);
  ASSERT_TRUE(PlayToTheEnd(game, player, [&](int sets) {
    if (sets == 4) {
      EXPECT_TRUE(game.Screenshot(Shot("tilerise-hud.png")));
    }
  }));
  const int won = GoldForStars(Battle::battlePanel->starNum);
  ASSERT_TRUE(game.Click("Canvas/EndPanel/Card/Win/Double"));
  game.Frames(3);  // the advertisement is displayed, watched and closed
  EXPECT_EQ(game.Find("Canvas/EndPanel/Card/Win/Gold/Amount")->GetComponent<Text>()->text,
            "+" + std::to_string(2 * won));
  EXPECT_FALSE(game.Find("Canvas/EndPanel/Card/Win/Double")->activeSelf());
  EXPECT_TRUE(game.Screenshot(Shot("tilerise-win-panel.png")));
  ASSERT_TRUE(game.Click("Canvas/EndPanel/Card/Win/Next"));
  EXPECT_EQ(UserDataHelper::data()->gold, firstGold + 2 * won);
  ASSERT_EQ(BattleData::Level, 2);

  // Nobody taps: the board rises to the fail line.
  for (int s = 0; s < 180 && !Battle::Instance->isPause; ++s) game.Seconds(1);
  SceneObject* lose = game.Find("Canvas/EndPanel/Card/Lose");
  ASSERT_TRUE(lose && lose->activeInHierarchy());
  const int lowered = UserDataHelper::data()->levelDifficulty;
  EXPECT_TRUE(game.Screenshot(Shot("tilerise-loss-panel.png")));
  ASSERT_TRUE(game.Click("Canvas/EndPanel/Card/Lose/Revive"));
  game.Frames(3);
  EXPECT_EQ(game.Find("Canvas/EndPanel"), nullptr);
  EXPECT_FALSE(Battle::Instance->isPause);
  game.Seconds(2);  // the swept board fills again

  ASSERT_TRUE(game.Click("Canvas/BattlePanel/Top/Back"));
  ASSERT_TRUE(game.Click("Canvas/StopPanel/Card/Home"));
  EXPECT_EQ(Battle::Instance, nullptr);
  EXPECT_EQ(game.Find("Canvas/LoginPanel/Card/Level")->GetComponent<Text>()->text, "Level 2");

  const UserData saved = UserData::FromJson(game.store.GetString(UserData::KEY));
  EXPECT_EQ(saved.levelNow, 2);
  EXPECT_EQ(saved.gold, firstGold + 2 * won);
  EXPECT_EQ(saved.levelDifficulty, lowered);
  std::vector<std::string> ads;
  for (const auto& event : game.events.events)
    if (event.name.rfind("Ad_", 0) == 0) ads.push_back(event.name);
  EXPECT_EQ(ads, (std::vector<std::string>{"Ad_Click_AdLevelCoin", "Ad_Suc_AdLevelCoin", "Ad_Reward_AdLevelCoin",
                                           "Ad_Click_AdRevive", "Ad_Suc_AdRevive", "Ad_Reward_AdRevive"}));
}

}  // namespace
