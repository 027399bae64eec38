#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle/tile_physics_controller.h"
#include "battle_scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

TEST_F(BattleScene, OnlyTheUnbrokenStackAboveAGapMovesDown) {
  StartBattle(2, 2);
  RemoveTile(1, 1);  // the tile of row 0 drops into row 1: column 1 is empty at the top
  std::vector<TileController*> before;
  for (const auto& cell : Board().tileContainers) before.push_back(cell->tile);

  RemoveTile(1, 4);  // rows 1 to 3 above it, then the empty row 0
  const int columns = Columns();
  auto was = [&](int column, int row) { return before[row * columns + column]; };
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < columns; ++column) {
      SCOPED_TRACE(testing::Message() << column << "," << row);
      TileController* now = Cell(column, row).tile;
      if (column != 1 || row > 4) {
        EXPECT_EQ(now, was(column, row));
      } else if (row <= 1) {
        EXPECT_EQ(now, nullptr);
      } else {
        ASSERT_EQ(now, was(1, row - 1));
        EXPECT_EQ(now->container, &Cell(1, row));
        EXPECT_EQ(now->trans->parent(), Cell(1, row).trans.get());
        EXPECT_EQ(now->trans->name, "Tile" + std::to_string(row * columns + 1));
      }
    }
}

TEST_F(BattleScene, AFallingTileDropsStraightAndSettlesExactlyInItsCell) {
  // A gap in every row of the first batch: stacks of one to nine tiles fall onto the tile below,
  // and from the last row onto the tile block.
  for (int removedRow = 1; removedRow <= 9; ++removedRow) {
    SCOPED_TRACE(testing::Message() << "tile removed in row " << removedRow);
    StartBattle(2, 2);
    Seconds(1);
    RemoveTile(2, removedRow);
    std::vector<TileController*> falling;
    std::vector<float> columnX;
    for (int row = removedRow; row >= 1; --row) {
      TileController* t = Cell(2, row).tile;
      ASSERT_TRUE(t->physicController->isFalling());
      falling.push_back(t);
      columnX.push_back(t->trans->transform.position().x);
    }
    bool straight = true;
    float deepest = 0;  // below its new cell's centre, on the way in
    auto settled = [&] {
      bool all = true;
      for (std::size_t k = 0; k < falling.size(); ++k) {
        straight = straight && falling[k]->trans->transform.position().x == columnX[k];
        deepest = std::min(deepest, falling[k]->trans->transform.localPosition().y);
        all = all && !falling[k]->physicController->isFalling();
      }
      return all;
    };
    ASSERT_TRUE(StepUntil(settled, 120));
    EXPECT_TRUE(straight);
    // It stops on what lies below instead of sinking into it.
    EXPECT_GT(deepest, -0.1f * Board().CELL_SIZE.y);
    for (TileController* t : falling) {
      EXPECT_EQ(t->trans->transform.localPosition(), Vec3(0, 0, 0));
      EXPECT_EQ(t->trans->GetComponent<RigidBody>()->bodyType, BodyType::Static);
      EXPECT_FALSE(Battle::gTimer->hasUpdate(
          GTimer::tickAction::Bind(t->physicController.get(), &TilePhysicsController::Update)));
    }
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
}
