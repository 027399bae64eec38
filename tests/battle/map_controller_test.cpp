#include "battle/map_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/star_fly_controller.h"
#include "battle/target_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle_scene.h"
#include "data/data_cfg.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/grid_layout.h"

TEST_F(BattleScene, CellsSpanTheRowWidthWithTheirSpacing) {
  struct Case {
    int columns;
    float spacing;
    float cell;
  };
  StartBattle(2, 1);
  for (const Case& c : {Case{5, 10, 108}, Case{6, 6, 590.f / 6 - 6}, Case{7, 0, 590.f / 7}}) {
    SCOPED_TRACE(c.columns);
    BattleData::cfgDiff.columnCount = c.columns;
    Board().grid->spacing = {c.spacing, c.spacing};
    Board().resetGrid();
    EXPECT_EQ(MapController::PER_ROW_COUNT, c.columns);
    EXPECT_EQ(Board().grid->columnCount, c.columns);
    EXPECT_FLOAT_EQ(Board().CELL_SIZE.x, c.cell);
    EXPECT_FLOAT_EQ(Board().CELL_SIZE.y, c.cell);
    EXPECT_EQ(Board().grid->cellSize, Board().CELL_SIZE);
    EXPECT_FLOAT_EQ(Board().GetCellSize().x, c.cell + c.spacing);
  }
}

TEST_F(BattleScene, TilesTakeTheirSizesFromTheCell) {
  StartBattle(2, 1);
  const Vec2 cell = Board().CELL_SIZE;
  const TileController& tile = *Cell(2, 3).tile;
  EXPECT_EQ(tile.trans->transform.size(), cell);
  EXPECT_EQ(tile.imgTrans->transform.size(), (cell + Vec2{12, 12}));
  EXPECT_EQ(tile.trans->GetComponent<BoxCollider>()->size, (cell + Vec2{-20, 2}));
  EXPECT_EQ(Cell(2, 3).trans->transform.size(), cell);
}

TEST_F(BattleScene, TheBoardCrossesItsLinesOnlyStrictlyAbove) {
  enum Line { Fail, Refresh };
  struct Case {
    const char* what;
    Line line;
    bool exactlyOnIt;
    float speed;
    bool crossed;
  };
  const Case cases[] = {
      {"topmost tile on the fail line", Fail, true, 1e-30f, false},
      {"topmost tile just above it", Fail, false, 1e-30f, true},
      {"last tile on the refresh line", Refresh, true, 1e-30f, false},
      {"last tile just above it", Refresh, false, 1e-30f, true},
      {"a stopped board above the fail line", Fail, false, 0, false},
      {"a stopped board above the refresh line", Refresh, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBattle(2, 2);
    Seconds(2);
    // A speed too small to move the board keeps the checks on and the tiles where they are.
    Board().SetMoveSpeed(c.speed);
    const std::size_t cells = Board().tileContainers.size();
    Board().FailHight = Board().RefreshHight = 1e9f;
    float y = c.line == Fail ? Board().GetFirstCellPosition().y : Board().GetEndCellPosition().y;
    float line = c.exactlyOnIt ? y : std::nextafter(y, -1e9f);
    (c.line == Fail ? Board().FailHight : Board().RefreshHight) = line;
    Seconds(0.25f);
    if (c.line == Fail) EXPECT_EQ(Battle::Instance->isPause, c.crossed);
    else EXPECT_EQ(Board().tileContainers.size(), c.crossed ? cells + 10 * Columns() : cells);
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

// A player quick enough to clear every standing tile before the next rows are due must still get
// them: with no tile left, the board refreshes at its next check.
TEST_F(BattleScene, ABoardClearedToItsLastTileGetsNewRows) {
  StartBattle(2, 2);
  Seconds(2);
  const std::size_t cells = Board().tileContainers.size();
  for (std::size_t i = 0; i < cells; ++i)
    if (!Board().tileContainers[i]->isEmpty()) RemoveTile(int(i) % Columns(), int(i) / Columns());
  Seconds(0.5f);
  ASSERT_EQ(Board().tileContainers.size(), cells + 10 * Columns());
  EXPECT_FALSE(Board().tileContainers.back()->isEmpty());
  Seconds(0.5f);
  EXPECT_EQ(Board().tileContainers.size(), cells + 10 * Columns()) << "one batch, not one every check";
}

TEST_F(BattleScene, FrostHalvesOnlyTheNormalSpeedAndRestartsItsTime) {
  StartBattle(2, 2);
  const float rapid = BattleData::cfgDiff.scrollRapidSpeed, normal = BattleData::cfgDiff.scrollSpeed;
  ASSERT_FLOAT_EQ(BattleData::cfgDiff.scrollRapidTime, 1.5f);
  auto expect = [&](SpeedStatus status, float speed) {
    EXPECT_EQ(Board().speedStatus, status);
    EXPECT_FLOAT_EQ(Board().moveSpeed, speed);
  };
  expect(SpeedStatus::Rapid, rapid);
  Seconds(0.5f);
  Board().slow(6);  // during the rapid opening: the speed stays
  expect(SpeedStatus::Rapid, rapid);
  Seconds(1.1f);  // the opening ends on its own time
  expect(SpeedStatus::Normal, normal);

  Seconds(5.1f);  // past the first frost's end
  Board().slow(6);
  expect(SpeedStatus::Slow, normal / 2);
  Seconds(4);
  Board().slow(6);  // again: no second halving, and six seconds from now
  expect(SpeedStatus::Slow, normal / 2);
  Seconds(5.9f);
  expect(SpeedStatus::Slow, normal / 2);
  Seconds(0.2f);
  expect(SpeedStatus::Normal, normal);
}

TEST_F(BattleScene, ClearSweepRestartsTheBoardAtTheSpeedItShouldHave) {
  struct Case {
    const char* what;
    float sweepAt;
    std::function<void()> meanwhile;  // 0.1 s into the sweep
    SpeedStatus status;
    float speedPerNormal;
  };
  const Case cases[] = {
      {"a second sweep asked for is refused", 2, [] { EXPECT_FALSE(Board().clearAllTiles()); }, SpeedStatus::Normal, 1},
      {"the rapid opening ends during the sweep", 1.2f, [] {}, SpeedStatus::Normal, 1},
      {"frost starts during the sweep", 2, [] { Board().slow(6); }, SpeedStatus::Slow, 0.5f},
      {"frost ends during the sweep", 2, [] { Board().slow(0.2f); }, SpeedStatus::Normal, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBattle(2, 2);
    const int batch = 10 * Columns();
    const float normal = BattleData::cfgDiff.scrollSpeed;
    Seconds(c.sweepAt);
    ASSERT_TRUE(Board().clearAllTiles());
    EXPECT_EQ(Board().moveSpeed, 0);
    const float sweepY = Board().trans->transform.position().y;
    Seconds(0.1f);
    c.meanwhile();
    bool stoodStill = true;
    ASSERT_TRUE(StepUntil([&] {
      if (!Board().isClearing()) return true;
      stoodStill = stoodStill && Board().trans->transform.position().y == sweepY;
      return false;
    }));
    EXPECT_TRUE(stoodStill);
    // Back where a battle starts.
    EXPECT_FLOAT_EQ(Board().trans->transform.localPosition().y, -0.5f * Board().mapBg->transform.size().y);
    EXPECT_EQ(Board().speedStatus, c.status);
    EXPECT_FLOAT_EQ(Board().moveSpeed, normal * c.speedPerNormal);
    // One fresh batch, numbered from 0, and nothing left of the old board.
    ASSERT_EQ(Board().tileContainers.size(), std::size_t(batch));
    EXPECT_EQ(Board().tileContainers[0]->trans->name, "TileContainer0");
    Step();
    EXPECT_EQ(Board().container->childCount(), batch);
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

// A sweep that starts while something of the old board is under way leaves exactly a fresh board:
// one batch of cells, laid out where a new battle lays them out, every tile standing, and nothing
// of the old board acting on it later. What the player has set going finishes: gliding specials
// meet and go off at once, and every star made lands and counts.
TEST_F(BattleScene, ASweepLeavesExactlyAFreshBoardWhateverIsUnderWay) {
  const int area = BattleData::SpecialNumber(BattleData::SepcialType::AreaExplode);
  auto choose = [](std::initializer_list<int> cells, int number) {
    for (int n : cells) {
      TileController& tile = *Board().tileContainers.at(n)->tile;
      tile.tileNumber = number;
      tile.click("img");
    }
  };
  struct Case {
    const char* what;
    std::function<void()> underWay;
    int counted;  // for the any-tile target
  };
  const float glide = DataCfg::instance.const_tile.TagAnimTime;
  const Case cases[] = {
      {"a star growing", [] { Cell(1, 2).tile->remove(5); }, 1},
      {"a star flying", [&] { Cell(1, 2).tile->remove(5), Seconds(0.3f); }, 1},
      {"tiles falling", [] { RemoveTile(1, 4); }, 0},
      {"a set chosen in part",
       [&] {
         choose({7, 8}, 5);
       },
       0},
      // The specials' set counts three and each tile of the blast one.
      {"specials gliding",
       [&] {
         choose({40, 41, 14}, area);
       },
       3 + 9},
      {"a blast pending",
       [&] {
         choose({40, 41, 14}, area), Seconds(glide + 2 * kFrame);
       },
       3 + 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBattle(3, 3, [](cfbt_levelDifficulty& r) {
      r.targets = "0,99";
      r.addRate = 0;  // no specials but the chosen ones
      r.attachCount = 0;
    });
    const int batch = 10 * Columns();
    std::vector<Vec3> laidOut;
    for (const auto& cell : Board().tileContainers) laidOut.push_back(cell->trans->transform.localPosition());
    c.underWay();
    ASSERT_TRUE(Board().clearAllTiles());
    ASSERT_TRUE(StepUntil([] { return !Board().isClearing(); }));
    Step();
    auto expectFreshBoard = [&] {
      ASSERT_EQ(Board().tileContainers.size(), std::size_t(batch));
      ASSERT_EQ(Board().container->childCount(), batch);
      for (int n = 0; n < batch; ++n) {
        const TileContainer& cell = *Board().tileContainers[n];
        SCOPED_TRACE(n);
        EXPECT_EQ(Board().container->child(n), cell.trans.get());
        EXPECT_EQ(cell.trans->transform.localPosition(), laidOut[n]);
        ASSERT_NE(cell.tile, nullptr);
        EXPECT_EQ(cell.tile->trans->parent(), cell.trans.get());
        EXPECT_TRUE(cell.tile->trans->activeSelf());
        EXPECT_FALSE(cell.tile->isTag);
      }
    };
    expectFreshBoard();
    Seconds(1.5f);  // whatever the old board left behind has had its time
    expectFreshBoard();
    EXPECT_TRUE(Battle::starFlyController->activeStarsList.empty());
    EXPECT_EQ(TargetController::targets->at(0).count, 99 - c.counted);
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}
