/*
 * Plays levels through the harness and checks the battle panel's score display, its two items and
 * the panels that pause play. Each run builds a new harness with a LevelInPlay on it, starts a
 * level with chosen gold or difficulty, and clicks objects by their scene path. The outcome is
 * then read back from gold, pause state, open panels, sounds and captured events. An Item bundles
 * the button, price, event names and effect check, so that clear and frost go through the same
 * steps.
 */
#include "ui/battle_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "platform/render/sprite.h"
#include "platform/testing/scripted_ad_sdk.h"
#include "platform/ui/image.h"
#include "platform/ui/input_service.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"
#include "ui/level_in_play.h"
#include "ui/tip_panel.h"

namespace {

const char* const kWatch = "Canvas/TipPanel/Card/Watch";

// Counts the stars by the picture they show, independently of the panel's own starNum, so that the
// two can be compared.
int LitStars(const GameHarness& game) {
  int lit = 0;
  for (const char* star : {"Star1", "Star2", "Star3"}) {
    const Image* image = game.Find(std::string("Canvas/BattlePanel/Top/Score/") + star)->GetComponent<Image>();
    // The comparison adds 1 for a lit star and 0 for another picture or none.
    lit += image->sprite && image->sprite->name() == "UI/star";
  }
  return lit;
}

float Fill(const GameHarness& game) {
  return game.Find("Canvas/BattlePanel/Top/Score/Track/Fill")->GetComponent<Image>()->fillAmount;
}

// Each star lights at a third of the level's maximum, counted in whole sets of 100; the bar is
// 65 % full at the maximum, where the score stops.
TEST(BattlePanelTest, StarsLightByThirdsOfTheMaximumAndTheBarStopsAtItsMark) {
  struct Case {
    int difficulty, maxScore;
    std::vector<int> starsAt;
  };
  // For 1000 the thirds fall at 333.3 and 666.7, so in steps of 100 the stars light at 400 and
  // 700. For 3000 they fall exactly on 1000 and 2000.
  for (const Case& c : {Case{28, 3000, {1000, 2000, 3000}}, Case{2, 1000, {400, 700, 1000}}}) {
    SCOPED_TRACE(c.maxScore);
    GameHarness game;
    // Declared after `game`, so it is destroyed first, while the harness it was given still
    // stands.
    LevelInPlay level(game);
    // A fatal assertion inside a helper returns from that helper alone; this wrapper ends the test
    // too.
    ASSERT_NO_FATAL_FAILURE(level.Start({.difficulty = c.difficulty}));
    ASSERT_EQ(BattleData::cfgDiff.maxScore, c.maxScore);
    BattlePanel& hud = level.hud();
    // Takes the current score once for each newly lit star, so two stars lighting together would
    // show as the same score twice.
    std::vector<int> litAt;
    // Goes three steps past the maximum, to show that score, stars and bar stay where they were.
    for (int score = 100; score <= c.maxScore + 300; score += 100) {
      hud.addScore(100);
      while (static_cast<int>(litAt.size()) < LitStars(game)) litAt.push_back(score);
      EXPECT_EQ(hud.starNum, LitStars(game)) << score;
      // Half the maximum, 1500 or 500, is itself a multiple of 100, so the loop lands on it; the
      // bar then stands at half of 0.65.
      if (score == c.maxScore / 2 || score == c.maxScore) {
        EXPECT_FLOAT_EQ(Fill(game), score == c.maxScore ? 0.65f : 0.325f) << score;
      }
    }
    EXPECT_EQ(litAt, c.starsAt);
    EXPECT_EQ(hud.scoreNum, c.maxScore);
    EXPECT_FLOAT_EQ(Fill(game), 0.65f) << "past the maximum";
  }
}

// `tookEffect` asks the running battle's map controller, so call it only while a level is in play.
struct Item {
  const char* button;
  int price;
  const char* useEvent;
  const char* timesEvent;
  const char* placement;
  std::function<bool()> tookEffect;
};
const Item kClear{"Canvas/BattlePanel/Items/Clear", 60, "LevelClean_Use", "PropsCleanUse_Times", "AdClean", [] {
                    return Battle::mapController->isClearing();
                  }};
const Item kFrost{"Canvas/BattlePanel/Items/Frost", 40, "LevelFrost_Use", "PropsFrostUse_Times", "AdFrost", [] {
                    return Battle::mapController->speedStatus == SpeedStatus::Slow;
                  }};

// Where the item's events were sent, and with what: the level as text, then the empty text.
std::vector<std::string> ItemEvents(const GameHarness& game, const Item& item) {
  // Keeps the order of sending, which the comparisons with Used therefore check as well.
  std::vector<std::string> sent;
  for (const auto& e : game.events.events)
    if (e.name == item.useEvent || e.name == item.timesEvent) sent.push_back(e.name + "=" + e.values.at(e.name));
  return sent;
}
// What one use of the item must send: for clear, "LevelClean_Use=3" followed by
// "PropsCleanUse_Times=". The 3 is fixed here, so a test that starts another level cannot compare
// against it.
std::vector<std::string> Used(const Item& item) {
  return {std::string(item.useEvent) + "=3", std::string(item.timesEvent) + "="};
}

TEST(BattlePanelTest, AnItemIsBoughtWithItsExactPriceAndOneGoldLessOffersItForAnAdvertisement) {
  struct Case {
    const Item& item;
    int gold;
    bool bought;
  };
  // Each item is tried at its price and one gold below it: 60 and 59 for clear, 40 and 39 for
  // frost.
  for (const Case& c :
       {Case{kClear, 60, true}, Case{kFrost, 40, true}, Case{kClear, 59, false}, Case{kFrost, 39, false}}) {
    SCOPED_TRACE(testing::Message() << c.item.button << " with " << c.gold << " gold");
    GameHarness game;
    LevelInPlay level(game);
    ASSERT_NO_FATAL_FAILURE(level.Start({.gold = c.gold}));
    // Drops what was journalled while the level started, so the sounds compared below are those of
    // this click.
    AudioDevice::instance().journal().Clear();
    ASSERT_TRUE(game.Click(c.item.button));

    EXPECT_EQ(LevelInPlay::gold(), c.bought ? 0 : c.gold);
    EXPECT_EQ(c.item.tookEffect(), c.bought);
    EXPECT_EQ(ItemEvents(game, c.item), c.bought ? Used(c.item) : std::vector<std::string>{});
    EXPECT_EQ(LevelInPlay::sounds(), (std::vector<std::string>{"Audio/buttonClick", "Audio/propUse"}));
    EXPECT_EQ(LevelInPlay::paused(), !c.bought);
    // Fatal, because the lookup below dereferences the prompt's text without a check.
    ASSERT_EQ(level.panels("TipPanel"), c.bought ? 0 : 1);
    if (!c.bought) {
      EXPECT_EQ(game.Find("Canvas/TipPanel/Card/Content")->GetComponent<Text>()->text, "Free Item");
    }
  }
}

TEST(BattlePanelTest, ASecondClearWhileTheBoardIsStillSweepingCostsNothing) {
  GameHarness game;
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start({.gold = 120}));
  ASSERT_TRUE(game.Click(kClear.button));
  ASSERT_TRUE(Battle::mapController->isClearing());
  ASSERT_TRUE(game.Click(kClear.button));
  // 120 gold would pay for two clears, so the 60 left shows that the second click was not charged.
  EXPECT_EQ(LevelInPlay::gold(), 60);
  EXPECT_EQ(ItemEvents(game, kClear), Used(kClear));
  EXPECT_EQ(level.panels("TipPanel"), 0);
}

// The prompt over a paused battle, accepted: the advertisement's outcome decides the item, and
// every outcome that reaches the panel resumes the battle. One closed early reaches nobody.
TEST(BattlePanelTest, TheFreeItemComesOnlyWithAWatchedAdvertisement) {
  enum class Ad { Watched, NotLoaded, CannotDisplay, ClosedEarly };
  struct Case {
    const Item& item;
    Ad ad;
    bool granted, pausedAfter;
    std::vector<std::string> adEvents;
  };
  const std::vector<Case> cases = {
      {kClear, Ad::Watched, true, false, {"Ad_Click_AdClean", "Ad_Suc_AdClean", "Ad_Reward_AdClean"}},
      {kFrost, Ad::Watched, true, false, {"Ad_Click_AdFrost", "Ad_Suc_AdFrost", "Ad_Reward_AdFrost"}},
      {kClear, Ad::NotLoaded, false, false, {"Ad_Click_AdClean"}},
      {kFrost, Ad::CannotDisplay, false, false, {"Ad_Click_AdFrost"}},
      {kClear, Ad::ClosedEarly, false, true, {"Ad_Click_AdClean", "Ad_Suc_AdClean"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item.placement << " " << int(c.ad));
    GameHarness game;
    LevelInPlay level(game);
    // With no gold the item cannot be bought, so any effect seen below comes from the
    // advertisement.
    ASSERT_NO_FATAL_FAILURE(level.Start({.gold = 0}, [&] {
      // Loads that keep failing past the first retries leave nothing to show when asked.
      if (c.ad == Ad::NotLoaded)
        for (int i = 0; i < 3; ++i) game.ads().ScriptLoadFails(2);
    }));
    if (c.ad == Ad::CannotDisplay) game.ads().ScriptDisplayFails(7);
    if (c.ad == Ad::ClosedEarly) game.ads().ScriptCloseEarly();
    ASSERT_TRUE(game.Click(c.item.button));
    // Forgets the events sent up to the prompt, so that the lists below hold only what accepting
    // it leads to.
    game.events.events.clear();
    ASSERT_TRUE(game.Click(kWatch));
    game.Frames(4);

    EXPECT_EQ(level.panels("TipPanel"), 0);
    EXPECT_EQ(c.item.tookEffect(), c.granted);
    EXPECT_EQ(ItemEvents(game, c.item), c.granted ? Used(c.item) : std::vector<std::string>{});
    std::vector<std::string> adEvents;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (const std::string& name : level.eventNames())
      if (name.rfind("Ad_", 0) == 0) adEvents.push_back(name);
    EXPECT_EQ(adEvents, c.adEvents);
    EXPECT_EQ(LevelInPlay::gold(), 0);
    EXPECT_EQ(LevelInPlay::paused(), c.pausedAfter);
  }
}

TEST(BattlePanelTest, ThePromptClosedByItsButtonOrTheBackKeyResumesWithoutAnItem) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    GameHarness game;
    LevelInPlay level(game);
    ASSERT_NO_FATAL_FAILURE(level.Start({.gold = 0}));
    ASSERT_TRUE(game.Click(kClear.button));
    ASSERT_TRUE(LevelInPlay::paused());
    if (backKey) {
      // Calls the panel directly, so the result shows that the panel itself takes the key,
      // whatever the routing does.
      EXPECT_TRUE(game.Find("Canvas/TipPanel")->GetComponent<TipPanel>()->OnBackKey());
      // Click runs frames of its own, but the direct call does not, so the panel gets one here
      // before it is counted.
      game.Frames(1);
    } else {
      ASSERT_TRUE(game.Click("Canvas/TipPanel/Card/Close"));
    }
    EXPECT_EQ(level.panels("TipPanel"), 0);
    EXPECT_FALSE(LevelInPlay::paused());
    EXPECT_FALSE(kClear.tookEffect());
    EXPECT_TRUE(game.events.Named("Ad_Click_AdClean").empty());
  }
}

// With the advertisement closed early nothing is over the paused board; the back key brings the
// pause panel, whose continue resumes the level.
TEST(BattlePanelTest, AfterAnAdvertisementClosedEarlyTheBackKeyLeadsBackIntoPlay) {
  GameHarness game;
  LevelInPlay level(game);
  ASSERT_NO_FATAL_FAILURE(level.Start({.gold = 0}));
  game.ads().ScriptCloseEarly();
  ASSERT_TRUE(game.Click(kFrost.button));
  ASSERT_TRUE(game.Click(kWatch));
  game.Frames(4);
  ASSERT_TRUE(LevelInPlay::paused());
  ASSERT_EQ(level.panels("TipPanel"), 0);

  // Asks the battle panel itself, with the prompt already gone; its answer must open the pause
  // panel.
  EXPECT_TRUE(level.hud().OnBackKey());
  game.Frames(1);
  ASSERT_EQ(level.panels("StopPanel"), 1);
  ASSERT_TRUE(game.Click("Canvas/StopPanel/Card/Continue"));
  EXPECT_FALSE(LevelInPlay::paused());
  EXPECT_FALSE(kFrost.tookEffect());
}

// The centre of a tile that would take a tap now; none when no tile would.
std::optional<Vec2> TappableTile(GameHarness& game) {
  // Hit-tests the centre of each tile's picture and returns the first point that has a handler.
  // Cells without a tile, or whose tile has no picture, are passed over.
  InputService& input = game.engine.service<InputService>();
  for (const auto& cell : Battle::mapController->tileContainers) {
    if (!cell->tile || !cell->tile->imgTrans) continue;
    const SceneObject& picture = *cell->tile->imgTrans;
    // The rect is in the picture's own space, so its centre is transformed before the input
    // service is asked about it.
    Vec2 centre = picture.transform.TransformPoint(picture.transform.rect().center());
    if (input.HandlerAt(centre)) return centre;
  }
  return std::nullopt;
}

TEST(BattlePanelTest, ThePauseAndPromptPanelsKeepTapsOffTheBoard) {
  // Null stands for the pause panel, which no item opens. The cast gives both list entries one
  // type, without which the loop would not compile.
  for (const Item* opener : {static_cast<const Item*>(nullptr), &kClear}) {
    SCOPED_TRACE(opener ? "prompt" : "pause panel");
    GameHarness game;
    LevelInPlay level(game);
    ASSERT_NO_FATAL_FAILURE(level.Start({.gold = 0}));
    // Found before the panel opens, when the point does take a tap; the null handler at the end is
    // thus the panel's doing.
    std::optional<Vec2> tile = TappableTile(game);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(game.Click(opener ? opener->button : "Canvas/BattlePanel/Top/Back"));
    ASSERT_EQ(level.panels(opener ? "TipPanel" : "StopPanel"), 1);
    EXPECT_EQ(game.engine.service<InputService>().HandlerAt(*tile), nullptr);
  }
}

}  // namespace
