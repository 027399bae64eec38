#include "ui/guide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "core/ggui.h"
#include "first_level_guide.h"
#include "level_in_play.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_service.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"

namespace {

std::string Shot(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

Guide* TheGuide(const GameHarness& game) {
  SceneObject* node = game.Find(kGuide);
  return node ? node->GetComponent<Guide>() : nullptr;
}

int Guides() {
  int n = 0;
  for (const auto& child : GGUI::canvas->children()) n += !child->isDestroyed() && child->name == "lightingNode";
  return n;
}

// The world rectangle of an object: its lower-left corner and its size.
Rect WorldRect(const SceneObject& o) {
  auto corners = o.transform.GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void ExpectSameRect(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 0.01f);
  EXPECT_NEAR(a.y, b.y, 0.01f);
  EXPECT_NEAR(a.width, b.width, 0.01f);
  EXPECT_NEAR(a.height, b.height, 0.01f);
}

float BoardHeight() { return Battle::mapController->trans->transform.position().y; }

// Taps where a new player would: first on the tile of the board's second cell (under the dim,
// so the guide takes it), later anywhere.
void TapTheSecondCell(GameHarness& game) {
  ASSERT_TRUE(
      game.engine.service<InputService>().TapObject(Battle::mapController->tileContainers[1]->tile->imgTrans.get()));
  game.Frames(2);
}

// The first level: the board's rapid opening with the goal shown, taps that count for nothing,
// the stop, the target bar framed, then the three cells of the first row framed with the rule,
// and the board going at its normal speed after the second tap. A tap on a tile under the dim
// goes to the guide, not to the tile.
TEST(GuideTest, WaitsForTheStopThenTakesTwoTapsAndSetsTheBoardGoing) {
  GameHarness game({2026, 3, 2, 9, 30, 0, 0, 61}, GameHarness::Drawing::LastFrameOnly);
  game.globals.Seed(7);
  game.Start();
  ASSERT_TRUE(game.Click("Canvas/LoginPanel/Card/Start"));
  Guide* guide = TheGuide(game);
  ASSERT_NE(guide, nullptr);
  SceneObject* sign = game.Find(kGuideContinue);
  SceneObject* frame = game.Find("Canvas/lightingNode/Frame");
  const float stopsAt = BattleData::cfgDiff.scrollRapidTime + 0.1f;

  // The opening: taps before the stop do nothing, then or later.
  game.Seconds(0.3f);
  TapTheSecondCell(game);
  game.Seconds(stopsAt - 0.6f);
  TapTheSecondCell(game);
  EXPECT_EQ(guide->step, 0);
  EXPECT_FALSE(guide->canClickContinue);
  EXPECT_FALSE(sign->activeInHierarchy());
  EXPECT_GT(Battle::mapController->moveSpeed, 0);
  EXPECT_TRUE(game.Screenshot(Shot("tilerise-guide-opening.png")));

  game.Seconds(0.3f);
  EXPECT_EQ(guide->step, 0);
  EXPECT_TRUE(guide->canClickContinue);
  EXPECT_TRUE(sign->activeInHierarchy());
  EXPECT_EQ(Battle::mapController->moveSpeed, 0);
  ASSERT_NE(guide->text, nullptr);
  EXPECT_EQ(guide->text->text, "Eliminate enough target tiles to pass the level.");
  ExpectSameRect(WorldRect(*frame), WorldRect(*Battle::rootTrans->Find("target")));
  EXPECT_TRUE(game.Screenshot(Shot("tilerise-guide-goal.png")));

  TileController* tapped = Battle::mapController->tileContainers[1]->tile;
  TapTheSecondCell(game);
  EXPECT_FALSE(tapped->isTag);
  EXPECT_EQ(guide->step, 1);
  ASSERT_NE(guide->text, nullptr);
  EXPECT_EQ(guide->text->text, "Click to select 3 of the same tiles to eliminate them.");
  EXPECT_FALSE(game.Find("Canvas/lightingNode/Bubble/Goal")->activeSelf());
  EXPECT_TRUE(sign->activeInHierarchy());
  const Rect first = WorldRect(*Battle::mapController->tileContainers[0]->trans);
  const Rect third = WorldRect(*Battle::mapController->tileContainers[2]->trans);
  const float spacing = Battle::mapController->GetCellSize().x - Battle::mapController->CELL_SIZE.x;
  const float scale = GGUI::canvas->transform.localScale.x;
  ExpectSameRect(WorldRect(*frame),
                 {first.x - spacing * scale / 2, first.y - spacing * scale / 2,
                  third.x + third.width - first.x + spacing * scale, first.height + spacing * scale});
  const float stoppedAt = BoardHeight();
  game.Seconds(1);
  EXPECT_EQ(BoardHeight(), stoppedAt);
  EXPECT_TRUE(game.Screenshot(Shot("tilerise-guide-rule.png")));

  ASSERT_TRUE(game.Click(kGuideContinue));
  EXPECT_EQ(game.Find(kGuide), nullptr);
  EXPECT_EQ(Battle::mapController->moveSpeed, BattleData::cfgDiff.scrollSpeed);
  const float restartedAt = BoardHeight();
  game.Seconds(1);
  EXPECT_NEAR(BoardHeight() - restartedAt, BattleData::cfgDiff.scrollSpeed * scale, 0.01f);
  EXPECT_TRUE(game.Screenshot(Shot("tilerise-guide-done.png")));
}

// The guide waits on the battle's own time, so a pause holds it back; leaving the battle or
// starting it again before the guide's end takes the guide along, so that none is left over the
// start panel or over the next board.
TEST(GuideTest, APauseHoldsTheGuideBackAndLeavingTakesItAlong) {
  struct Case {
    const char* button;  // on the pause panel
    int guidesAfter;
    bool battleAfter;
    const char* shot;
  };
  const Case cases[] = {
      {"Canvas/StopPanel/Card/Continue", 1, true, "tilerise-guide-paused.png"},
      {"Canvas/StopPanel/Card/Restart", 1, true, nullptr},
      {"Canvas/StopPanel/Card/Home", 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GameHarness game({2026, 3, 2, 9, 30, 0, 0, 61}, GameHarness::Drawing::LastFrameOnly);
    game.Start();
    ASSERT_TRUE(game.Click("Canvas/LoginPanel/Card/Start"));
    game.Seconds(1);
    game.PressBack();
    ASSERT_NE(game.Find("Canvas/StopPanel"), nullptr);
    game.Seconds(3);
    EXPECT_FALSE(TheGuide(game)->canClickContinue);
    if (c.shot) {
      EXPECT_TRUE(game.Screenshot(Shot(c.shot)));
    }
    ASSERT_TRUE(game.Click(c.button));
    EXPECT_EQ(Battle::Instance != nullptr, c.battleAfter);
    EXPECT_EQ(Guides(), c.guidesAfter);
    if (!c.battleAfter) continue;
    // The guide's wait goes on where it stopped, or starts afresh with the new battle.
    game.Seconds(0.4f);
    EXPECT_FALSE(TheGuide(game)->canClickContinue);
    FollowTheGuide(game);
    EXPECT_EQ(Battle::mapController->moveSpeed, BattleData::cfgDiff.scrollSpeed);
  }
}

// A guide put together wrongly says what is missing in one line and never holds the board for
// good: without its button it leaves at once, with a step's label missing it still goes through.
TEST(GuideTest, ABrokenGuideSaysWhatIsMissingAndNeverHoldsTheBoard) {
  struct Case {
    const char* name;
    bool button;
    int labels;
    const char* line;
    bool stays;
  };
  const Case cases[] = {
      {"no button", false, 2, "Guide on Canvas/Broken: nextBtn: expected the button", false},
      {"one label", true, 1, "Guide on Canvas/Broken: content: expected a label for each of the 2 steps, got 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game;
    LevelInPlay level(game);
    level.Start();  // a later level, with no guide of its own
    SceneObject* broken = game.engine.CreateObject("Broken", GGUI::canvas.get());
    broken->transform.anchorMin = {0, 0};
    broken->transform.anchorMax = {1, 1};
    broken->AddComponent<Graphic>()->color = Color::clear();
    Guide* guide = broken->AddComponent<Guide>();
    if (c.button) guide->nextBtn = broken->AddComponent<Button>();
    for (int i = 0; i < c.labels; ++i)
      guide->content.push_back(game.engine.CreateObject("Label", broken)->AddComponent<Text>());
    game.Frames(1);
    EXPECT_TRUE(game.log->Contains(c.line));
    EXPECT_EQ(game.Find("Canvas/Broken") != nullptr, c.stays);
    game.Seconds(BattleData::cfgDiff.scrollRapidTime + 0.2f);
    if (c.stays) {
      EXPECT_EQ(Battle::mapController->moveSpeed, 0);
      for (int tap = 0; tap < 2; ++tap) ASSERT_TRUE(game.Click("Canvas/Broken"));
      EXPECT_EQ(game.Find("Canvas/Broken"), nullptr);
    }
    EXPECT_EQ(Battle::mapController->moveSpeed, BattleData::cfgDiff.scrollSpeed);
  }
}

}  // namespace
