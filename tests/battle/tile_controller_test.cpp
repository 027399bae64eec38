#include "battle/tile_controller.h"

#include <gtest/gtest.h>

#include "battle/battle_data.h"
#include "battle/battle_utils.h"
#include "battle/tile_container.h"
#include "battle_scene.h"
#include "data/data_cfg.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_service.h"

namespace {

using TileControllerTest = BattleScene;

TEST_F(TileControllerTest, PicturesComeFromTheBattlesSetExceptTheSharedOnes) {
  StartBattle(3, 3);
  BattleData::TileType = 3;
  Image& img = *Cell(0, 0).tile->imgTrans->GetComponent<Image>();
  struct Case {
    const char* number;
    const char* sprite;
  };
  for (const Case& c : {Case{"7", "Tiles/3/7"}, Case{"101", "Tiles/101"}, Case{"102", "Tiles/102"},
                        Case{"0", "Tiles/0"}, Case{"1", "Tiles/3/1"}}) {
    BattleUtils::SetTileSprite(img, c.number);
    ASSERT_NE(img.sprite, nullptr) << c.number;
    EXPECT_EQ(img.sprite->name(), c.sprite);
  }
}

// A tap through the real input path chooses the tile: the picture glides by the configured
// offset and the highlight shows. Tapping it again changes nothing; unchoosing puts the picture
// back at its resting place.
TEST_F(TileControllerTest, ATapChoosesOnceAndUnchoosingReturnsThePicture) {
  StartBattle(3, 3);
  const cfbt_tile_const& constants = DataCfg::instance.const_tile;
  EXPECT_EQ(TileController::clickOffset, (Vec3{constants.TagOffsetX, constants.TagOffsetY, 0}));
  TileController& tile = *Cell(2, 0).tile;  // the top row is in view from the start
  auto& input = engine.service<InputService>();

  ASSERT_TRUE(input.TapObject(tile.imgTrans.get()));
  Seconds(constants.TagAnimTime + 0.1f);
  EXPECT_TRUE(tile.isTag);
  EXPECT_TRUE(tile.choose->activeSelf());
  Vec3 chosenAt = TileController::imgStartPos + TileController::clickOffset;
  EXPECT_EQ(tile.imgTrans->transform.localPosition(), chosenAt);

  ASSERT_TRUE(input.TapObject(tile.imgTrans.get()));
  Seconds(constants.TagAnimTime + 0.1f);
  EXPECT_TRUE(tile.isTag);
  EXPECT_EQ(tile.imgTrans->transform.localPosition(), chosenAt);

  tile.unTag();
  Seconds(constants.TagAnimTime + 0.1f);
  EXPECT_FALSE(tile.isTag);
  EXPECT_FALSE(tile.choose->activeSelf());
  EXPECT_EQ(tile.imgTrans->transform.localPosition(), TileController::imgStartPos);
}

// A tile whose scene object is gone keeps only its flag: the selection may still hold it.
TEST_F(TileControllerTest, ADestroyedTileOnlyChangesItsFlag) {
  StartBattle(3, 3);
  TileContainer& cell = Cell(1, 1);
  TileController& tile = *cell.tile;
  tile.destroy();
  Step();
  tile.tag();
  EXPECT_TRUE(tile.isTag);
  tile.unTag();
  EXPECT_FALSE(tile.isTag);
  tile.fall(&Cell(1, 2));
  EXPECT_EQ(tile.container, &cell);
}

}  // namespace
