#include "battle/tile_attachment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "battle/battle.h"
#include "battle/level_controller.h"
#include "battle/level_generate.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle_scene.h"
#include "data/cfbt_level_difficulty.h"
#include "data/data_cfg.h"
#include "platform/scene/scene_object.h"

namespace {

class TileAttachmentTest : public BattleScene {
 protected:
  static TileController& At(int n) { return *Board().tileContainers.at(n)->tile; }
  static int CellOf(const TileAttachment* attach) {
    for (const auto& cell : Board().tileContainers)
      if (cell->tile && cell->tile->tileAttach == attach) return cell->num;
    return -1;
  }
  static int AttachmentsIn(int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += At(i).tileAttach ? 1 : 0;
    return n;
  }
  // A choice that never completes a set: pictures 1 and 2 taken in turn far down the board.
  static void Choose() {
    static int turn = 0;
    TileController& tile = At(30 + turn % 12);
    tile.tileNumber = 1 + turn++ % 2;
    tile.click("img");
  }
};

TEST_F(TileAttachmentTest, EachBatchGetsItsOwnOnDistinctCells) {
  struct Case {
    int count;
    int expected;  // per batch
  };
  for (const Case& c : {Case{3, 3}, Case{100, 60}}) {  // more than a batch holds: every cell once
    SCOPED_TRACE(c.count);
    StartBattle(2, 3, [&](cfbt_levelDifficulty& r) {
      r.attachCount = c.count;
      r.attachType = 2;
    });
    EXPECT_EQ(AttachmentsIn(0, 60), c.expected);
    Battle::levelGenerate->createOneSceneTiles();
    EXPECT_EQ(AttachmentsIn(0, 60), c.expected);
    EXPECT_EQ(AttachmentsIn(60, 120), c.expected);
    for (const auto& cell : Board().tileContainers) {
      if (!cell->tile->tileAttach) continue;
      const TileAttachment& attach = *cell->tile->tileAttach;
      EXPECT_EQ(attach.StepType, 2);
      EXPECT_EQ(attach.sceneObject().parent(), cell->tile->trans.get());
      EXPECT_FLOAT_EQ(attach.sceneObject().transform.localScale.x, Board().CELL_SIZE.x / 100);
    }
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

// Attachments hop on every second choice, dropped choices included, to a neighbour that carries
// none, and at most once per choice even when their hop takes them to a cell still to come.
TEST_F(TileAttachmentTest, AttachmentsHopOnMultiplesOfTheirPeriodOncePerChoice) {
  StartBattle(2, 3, [](cfbt_levelDifficulty& r) { r.attachCount = 0; });
  At(6).addAttachment(0);  // never moves, and blocks the way down
  At(0).addAttachment(2);
  TileAttachment* hopper = At(0).tileAttach.get();
  Choose();
  EXPECT_EQ(CellOf(hopper), 0);
  Choose();  // its only way is to the right, a cell the same pass comes to next
  EXPECT_EQ(CellOf(hopper), 1);
  EXPECT_EQ(hopper->sceneObject().parent(), Board().container.get());
  EXPECT_FALSE(hopper->HasMoved);
  Seconds(DataCfg::instance.const_tile.TagAnimTime + 2 * kFrame);
  EXPECT_EQ(hopper->sceneObject().parent(), At(1).trans.get());

  int cell = 1;
  for (int choice = 3; choice <= 12; ++choice) {
    SCOPED_TRACE(choice);
    Choose();
    const int now = CellOf(hopper);
    if (choice % 2) {
      EXPECT_EQ(now, cell);
      continue;
    }
    const int step = std::abs(now - cell);
    EXPECT_TRUE((step == 1 && now / 6 == cell / 6) || step == 6) << cell << " to " << now;
    EXPECT_NE(now, 6);
    cell = now;
    Seconds(DataCfg::instance.const_tile.TagAnimTime + 2 * kFrame);
  }
  EXPECT_EQ(CellOf(At(6).tileAttach.get()), 6);
}

// Boxed in by tiles that carry attachments, or by the board's edge, an attachment stays.
TEST_F(TileAttachmentTest, AnAttachmentWithNowhereToGoStays) {
  StartBattle(2, 3, [](cfbt_levelDifficulty& r) { r.attachCount = 0; });
  for (int n : {4, 11}) At(n).addAttachment(0);
  At(5).addAttachment(1);  // the top-right corner: left, below and nothing else
  TileAttachment* boxed = At(5).tileAttach.get();
  for (int i = 0; i < 4; ++i) Choose();
  EXPECT_EQ(CellOf(boxed), 5);
  EXPECT_EQ(boxed->sceneObject().parent(), At(5).trans.get());
}

// A tile that is gone before the glide onto it ends takes the attachment with it: it is never
// left on the board by itself, nor hung on a tile that no longer exists.
TEST_F(TileAttachmentTest, AGlideOntoATileThatGoesMeanwhileEndsWithIt) {
  StartBattle(2, 3, [](cfbt_levelDifficulty& r) { r.attachCount = 0; });
  for (int n : {6, 18}) At(n).addAttachment(0);
  At(12).addAttachment(1);  // the left edge, boxed in above and below: its one way is to the right
  TileAttachment* hopper = At(12).tileAttach.get();
  Ref<SceneObject> object = &hopper->sceneObject();
  Choose();
  ASSERT_EQ(CellOf(hopper), 13);
  TileController& destination = At(13);
  destination.remove(-1);
  destination.onStarTakeOff();  // gone before the glide ends
  Seconds(DataCfg::instance.const_tile.TagAnimTime + 2 * kFrame);
  EXPECT_FALSE(object);
}

}  // namespace
