#include "battle/level_generate.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle_scene.h"
#include "platform/scene/scene_object.h"

namespace {
// What the generator told the log about one drawn tile: its slot, its partners' slots, its picture.
struct Drawn {
  int pos, p1, p2, tileNum;
};

class LevelGenerateTest : public BattleScene {
 protected:
  // A fresh batch of the running battle, with what the log said about its drawn tiles.
  std::vector<Drawn> NextBatch() {
    log->lines.clear();
    Battle::levelGenerate->createOneSceneTiles();
    static const std::regex line(R"(pos:(\d+) p1:(-?\d+) p2:(-?\d+) tileNum:(\d+))");
    std::vector<Drawn> drawn;
    std::smatch m;
    for (const auto& l : log->lines)
      if (std::regex_search(l.text, m, line))
        drawn.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
    return drawn;
  }
  static const std::vector<int>& Slots() { return Battle::levelGenerate->tileNumArr; }
};
}  // namespace

TEST_F(LevelGenerateTest, EveryBatchIsTenRowsOfTheRecordsColumns) {
  // Difficulty ids of the shipped table with five, six and seven columns.
  for (int difficulty : {1, 3, 31}) {
    SCOPED_TRACE(difficulty);
    StartBattle(2, difficulty);
    const int columns = BattleData::cfgDiff.columnCount;
    ASSERT_EQ(Board().tileContainers.size(), std::size_t(10 * columns));
    NextBatch();
    ASSERT_EQ(Board().tileContainers.size(), std::size_t(20 * columns));
    for (int n : {0, 10 * columns, 20 * columns - 1}) {
      const TileContainer& cell = *Board().tileContainers[n];
      EXPECT_EQ(cell.num, n);
      EXPECT_EQ(cell.trans->name, "TileContainer" + std::to_string(n));
      EXPECT_EQ(cell.tile->trans->name, "Tile" + std::to_string(n));
      EXPECT_EQ(cell.tile->trans->parent(), cell.trans.get());
    }
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

TEST_F(LevelGenerateTest, EveryDrawnTileHasItsTwoPartnersFurtherOnAndFillsTheBatch) {
  for (int difficulty : {3, 5, 23}) {  // partners spread over one, two and three rows
    SCOPED_TRACE(difficulty);
    StartBattle(2, difficulty);
    BattleData::cfgDiff.startRate = BattleData::cfgDiff.addRate = 0;
    for (int batch = 0; batch < 5; ++batch) {
      std::vector<Drawn> drawn = NextBatch();
      const std::vector<int>& slots = Slots();
      std::vector<int> filledBy(slots.size(), 0);
      int prev = -1;
      for (const Drawn& d : drawn) {
        SCOPED_TRACE(testing::Message() << "pos " << d.pos);
        EXPECT_EQ(slots[d.pos], d.tileNum);
        EXPECT_NE(d.tileNum, prev);  // two drawn in a row never match
        prev = d.tileNum;
        ++filledBy[d.pos];
        for (int partner : {d.p1, d.p2}) {
          if (partner == -1) continue;
          EXPECT_GT(partner, d.pos);
          EXPECT_EQ(slots[partner], d.tileNum);
          ++filledBy[partner];
        }
      }
      // Each slot was drawn or given to a partner, exactly once.
      EXPECT_EQ(filledBy, std::vector<int>(slots.size(), 1));
    }
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}

TEST_F(LevelGenerateTest, PartnerTakesTheFirstFreeSlotFromItsOffset) {
  StartBattle(2, 1);  // five columns, partners within one row: the offset is 1 to 4
  LevelGenerate& generate = *Battle::levelGenerate;
  generate.deltaPosMax = 2;  // the offset is then always 1
  struct Case {
    std::vector<int> filled;
    int pos;
    int slot;
  };
  const int last = generate.totalCount - 1;
  const Case cases[] = {
      {{}, 0, 1},           {{1, 2}, 0, 3},          // lands on a filled slot: the next free one after it
      {{}, last - 1, last}, {{last}, last - 1, -1},  // nothing free up to the batch's end
      {{}, last, -1},                                // the last slot has no room after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pos " << c.pos);
    std::fill(generate.tileNumArr.begin(), generate.tileNumArr.end(), -1);
    for (int f : c.filled) generate.tileNumArr[f] = 9;
    EXPECT_EQ(generate.addBrotherTileNum(c.pos, 4), c.slot);
    if (c.slot >= 0) {
      EXPECT_EQ(generate.tileNumArr[c.slot], 4);
    }
  }
}

TEST_F(LevelGenerateTest, SpecialsComeByTheGrowingChanceAndPicturesFromTheSet) {
  struct Case {
    const char* what;
    int tileTypeCount;
    float startRate, addRate;
  };
  const Case cases[] = {
      {"one picture", 1, 0, 0},
      {"no chance of a special", 6, 0, 0},
      {"a quarter more after every ordinary tile", 6, 0, 0.25f},
      {"certain at the start of a batch, never after", 6, 1, 0},
  };
  StartBattle(2, 6);  // six columns
  BattleData::cfgDiff.specialType = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleData::cfgDiff.tileTypeCount = c.tileTypeCount;
    BattleData::cfgDiff.startRate = c.startRate;
    BattleData::cfgDiff.addRate = c.addRate;
    for (int batch = 0; batch < 5; ++batch) {
      std::vector<Drawn> drawn = NextBatch();
      std::vector<int> specialsAt;  // among the drawn tiles, in order
      for (std::size_t k = 0; k < drawn.size(); ++k) {
        int n = Slots()[drawn[k].pos];
        if (n == BattleData::SpecialNumber(2)) specialsAt.push_back(int(k));
        else EXPECT_EQ(n, drawn[k].tileNum);
      }
      for (int n : Slots()) EXPECT_TRUE(n == BattleData::SpecialNumber(2) || (n >= 1 && n <= c.tileTypeCount)) << n;
      if (c.startRate == 0 && c.addRate == 0) {
        EXPECT_TRUE(specialsAt.empty());
      }
      if (c.startRate == 1) {
        EXPECT_EQ(specialsAt, std::vector<int>{0});
      }
      if (c.addRate == 0.25f) {
        // No chance at the first drawn tile; certain once four ordinary ones have followed.
        ASSERT_FALSE(specialsAt.empty());
        EXPECT_GE(specialsAt.front(), 1);
        EXPECT_LE(specialsAt.front(), 4);
        for (std::size_t k = 1; k < specialsAt.size(); ++k) {
          EXPECT_GE(specialsAt[k] - specialsAt[k - 1], 2);
          EXPECT_LE(specialsAt[k] - specialsAt[k - 1], 5);
        }
      }
    }
  }
}

TEST_F(LevelGenerateTest, EveryBatchOfTheFirstLevelOpensWithThreeOfAKind) {
  StartBattle(1, 1);
  const int batchSize = Battle::levelGenerate->totalCount;
  NextBatch();
  NextBatch();
  for (int batch = 0; batch < 3; ++batch) {
    SCOPED_TRACE(batch);
    auto number = [&](int slot) { return Board().tileContainers[batch * batchSize + slot]->tile->tileNumber; };
    EXPECT_EQ(number(1), number(0));
    EXPECT_EQ(number(2), number(0));
    EXPECT_NE(number(3), number(0));
  }
}
