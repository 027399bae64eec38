#include "battle/level_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/effect_controller.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle_scene.h"
#include "data/data_cfg.h"
#include "platform/animation/skeletal_animation.h"
#include "platform/scene/scene_object.h"

namespace {

using LevelControllerTest = BattleScene;

// Cell n of a six-column board, given the picture `number` and chosen as a tap would.
TileController& ChooseCell(int n, int number) {
  TileController& tile = *Battle::mapController->tileContainers.at(n)->tile;
  tile.tileNumber = number;
  tile.click("img");
  return tile;
}

bool Hidden(int n) { return !Battle::mapController->tileContainers.at(n)->tile->trans->activeSelf(); }

TEST_F(LevelControllerTest, AnotherPictureDropsTheEarlierChoicesAndThreeOfOneClear) {
  StartBattle(3, 3);
  TileController& a = ChooseCell(0, 5);
  TileController& b = ChooseCell(1, 5);
  TileController& c = ChooseCell(2, 7);
  EXPECT_FALSE(a.isTag);
  EXPECT_FALSE(b.isTag);
  EXPECT_EQ(Battle::levelController->chooseTiles, std::vector<TileController*>{&c});

  TileController& d = ChooseCell(3, 7);
  EXPECT_EQ(Battle::levelController->chooseTiles, (std::vector<TileController*>{&c, &d}));
  ChooseCell(4, 7);
  EXPECT_TRUE(Battle::levelController->chooseTiles.empty());
  EXPECT_EQ(Battle::levelController->clickTimes, 5);
  EXPECT_EQ(BattleData::tileNumber, 7);
  for (int n : {2, 3, 4}) EXPECT_TRUE(Hidden(n)) << n;
  for (int n : {0, 1}) EXPECT_FALSE(Hidden(n)) << n;

  Seconds(0.25f);  // the stars have set off and taken their tiles with them
  EXPECT_FALSE(c.trans);
  EXPECT_FALSE(d.trans);
}

TEST(ExplosionCells, AreaAndCrossStopAtEveryEdgeOfTheBoard) {
  constexpr int kColumns = 6, kCells = 60;
  struct Case {
    int n;
    std::vector<int> area, cross;
  };
  const Case cases[] = {
      {0, {0, 1, 6, 7}, {0, 1, 2, 0, 6, 12}},                            // top-left corner
      {5, {4, 5, 10, 11}, {3, 4, 5, 5, 11, 17}},                         // top-right corner
      {54, {48, 49, 54, 55}, {54, 55, 56, 42, 48, 54}},                  // bottom-left corner
      {59, {52, 53, 58, 59}, {57, 58, 59, 47, 53, 59}},                  // bottom-right corner
      {1, {0, 1, 2, 6, 7, 8}, {0, 1, 2, 3, 1, 7, 13}},                   // top edge, second column
      {6, {0, 1, 6, 7, 12, 13}, {6, 7, 8, 0, 6, 12, 18}},                // left edge
      {11, {4, 5, 10, 11, 16, 17}, {9, 10, 11, 5, 11, 17, 23}},          // right edge
      {57, {50, 51, 52, 56, 57, 58}, {55, 56, 57, 58, 59, 45, 51, 57}},  // bottom edge
      {14, {7, 8, 9, 13, 14, 15, 19, 20, 21}, {12, 13, 14, 15, 16, 2, 8, 14, 20, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(LevelController::AreaCells(c.n, kColumns, kCells), c.area);
    EXPECT_EQ(LevelController::CrossCells(c.n, kColumns, kCells), c.cross);
  }
}

// Three specials: the first two glide onto the last one chosen and vanish there; a moment later
// it goes off with its blast and takes every tile of its pattern with it.
TEST_F(LevelControllerTest, ThreeSpecialsMeetAndTheLastOneGoesOff) {
  struct Case {
    int special, end, first, second;
    const char* blast;
    std::set<int> hit;
  };
  const Case cases[] = {
      {BattleData::SpecialNumber(BattleData::SepcialType::CrossExplode), 1, 40, 41, "blast_2", {0, 1, 2, 3, 7, 13}},
      {BattleData::SpecialNumber(BattleData::SepcialType::AreaExplode), 54, 3, 4, "blast_3", {48, 49, 54, 55}},
  };
  const float meet = DataCfg::instance.const_tile.TagAnimTime;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.special);
    StartBattle(3, 3);
    ASSERT_EQ(Board().tileContainers.size(), 60u);
    for (const auto& cell : Board().tileContainers)
      if (BattleData::IsSpecial(cell->tile->tileNumber)) cell->tile->tileNumber = 1;  // no other specials about
    ChooseCell(c.first, c.special);
    ChooseCell(c.second, c.special);
    TileController& end = ChooseCell(c.end, c.special);
    EXPECT_EQ(Board().tileContainers[c.first]->tile->trans->parent(), end.trans->parent());

    Seconds(meet + 2 * kFrame);
    EXPECT_TRUE(Hidden(c.first) && Hidden(c.second));
    EXPECT_FALSE(Hidden(c.end));
    EXPECT_TRUE(end.isTag);
    Seconds(0.1f);
    SkeletalAnimation& blast = *Battle::effectController->skeletonBlast;
    EXPECT_TRUE(blast.sceneObject().activeSelf());
    EXPECT_EQ(blast.currentAnimation(), c.blast);
    // Where the last one stood when it went off; the board has moved on a frame since.
    const Vec3 blastAt = blast.sceneObject().transform.position(), endAt = end.trans->transform.position();
    EXPECT_EQ(blastAt.x, endAt.x);
    EXPECT_NEAR(blastAt.y, endAt.y, 2);
    for (int n = 0; n < 60; ++n) {
      bool expected = c.hit.contains(n) || n == c.first || n == c.second;
      EXPECT_EQ(Hidden(n), expected) << n;
    }
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

}  // namespace
