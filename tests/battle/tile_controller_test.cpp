#include "battle/tile_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_utils.h"
#include "battle/level_controller.h"
#include "battle/map_controller.h"
#include "battle/tile_container.h"
#include "battle_scene.h"
#include "core/ggui.h"
#include "data/data_cfg.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/fade_group.h"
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

// The specials stand on a tile of their own; every other tile on the common one.
TEST_F(TileControllerTest, SpecialsStandOnATileOfTheirOwn) {
  StartBattle(2, 5, [](cfbt_levelDifficulty& cfg) { cfg.startRate = cfg.addRate = 0.5f; });
  int specials = 0, pictures = 0;
  for (const auto& cell : Battle::mapController->tileContainers) {
    const TileController* tile = cell->tile;
    if (!tile || !tile->trans) continue;
    const Image* look = tile->trans->Find("bg")->GetComponent<Image>();
    ASSERT_NE(look->sprite, nullptr);
    const bool special = BattleData::IsSpecial(tile->tileNumber);
    EXPECT_EQ(look->sprite->name(), special ? "UI/tile_special" : "UI/tile_cell") << tile->tileNumber;
    ++(special ? specials : pictures);
  }
  EXPECT_GT(specials, 0);
  EXPECT_GT(pictures, 0);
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

// A tap answers with a swell of the picture, a dropped choice with a sideways shake once it has
// glided back, and a cleared set with a look-alike that swells where it stood: all of it moves
// only what the picture shows, never the tile nor the rectangle that takes the taps, and the
// choices and the clear are the ones they always were.
TEST_F(TileControllerTest, TapsAnswerWithAPopAndAShakeAndTheOutcomeStays) {
  StartBattle(3, 3);
  TileController& dropped = *Cell(0, 0).tile;
  TileController& kept = *Cell(1, 0).tile;
  dropped.tileNumber = 1;
  kept.tileNumber = 2;
  SceneObject& picture = *dropped.imgTrans->Find("look");
  const Vec3 restScale = picture.transform.localScale;
  const Vec3 restAt = picture.transform.localPosition();
  const Vec3 tileAt = dropped.trans->transform.localPosition();
  const Vec3 hitScale = dropped.imgTrans->transform.localScale;
  auto& input = engine.service<InputService>();

  ASSERT_TRUE(input.TapObject(dropped.imgTrans.get()));
  float widest = 0;
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    widest = std::max(widest, picture.transform.localScale.x / restScale.x);
    EXPECT_EQ(dropped.imgTrans->transform.localScale, hitScale);
  }
  EXPECT_GT(widest, 1.1f);
  EXPECT_EQ(picture.transform.localScale, restScale);

  ASSERT_TRUE(input.TapObject(kept.imgTrans.get()));
  float farthest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    const Vec3 off = picture.transform.localPosition() - restAt;
    EXPECT_EQ(off.y, 0) << frame;  // sideways only
    farthest = std::max(farthest, std::abs(off.x));
    if (frame > 12) {
      EXPECT_EQ(dropped.imgTrans->transform.localPosition(), TileController::imgStartPos) << frame;
    }
  }
  EXPECT_GT(farthest, 3.f);
  EXPECT_EQ(picture.transform.localPosition(), restAt);
  EXPECT_EQ(dropped.trans->transform.localPosition(), tileAt);
  EXPECT_FALSE(dropped.isTag);
  EXPECT_TRUE(kept.isTag);
  EXPECT_EQ(Battle::levelController->chooseTiles, std::vector<TileController*>{&kept});

  for (int column : {2, 3}) {
    Cell(column, 0).tile->tileNumber = 2;
    ASSERT_TRUE(input.TapObject(Cell(column, 0).tile->imgTrans.get()));
  }
  Step();
  EXPECT_FALSE(kept.trans->activeSelf());  // cleared at the third tap, as before
  SceneObject* board = Battle::mapController->trans.get();
  auto looks = [board] {
    std::vector<SceneObject*> found;
    for (const auto& child : board->children())
      if (child->name == "TilePop" && child->activeSelf()) found.push_back(child.get());
    return found;
  };
  ASSERT_EQ(looks().size(), 3u);
  Step(3);
  EXPECT_GT(looks().front()->transform.localScale.x, 1.1f);
  Seconds(0.25f);
  EXPECT_TRUE(looks().empty());
}

// A pop that has faded waits hidden under the board and is shown again for a later clear as a
// new one would be: over the board, whole, unfaded and with the new tile's picture.
TEST_F(TileControllerTest, FadedPopsAreShownAgainForLaterClears) {
  StartBattle(3, 3);
  SceneObject* board = Battle::mapController->trans.get();
  auto pops = [board](bool shown) {
    std::vector<SceneObject*> found;
    for (const auto& child : board->children())
      if (child->name == "TilePop" && child->activeSelf() == shown) found.push_back(child.get());
    return found;
  };
  const char* numbers[] = {"7", "7", "7", "101", "102"};
  std::shared_ptr<Sprite> pictures[5];
  for (int column = 0; column < 5; ++column) {
    Image& img = *Cell(column, 0).tile->imgTrans->GetComponent<Image>();
    BattleUtils::SetTileSprite(img, numbers[column]);
    pictures[column] = img.sprite;
  }

  for (int column : {0, 1, 2}) RemoveTile(column, 0);
  ASSERT_EQ(pops(true).size(), 3u);
  Seconds(0.5f);
  ASSERT_TRUE(pops(true).empty());
  ASSERT_EQ(pops(false).size(), 3u);

  for (int column : {3, 4}) RemoveTile(column, 0);
  EXPECT_EQ(pops(false).size(), 1u);
  ASSERT_EQ(pops(true).size(), 2u);
  for (int column : {3, 4}) {
    SCOPED_TRACE(column);
    SceneObject* pop = pops(true)[column - 3];
    EXPECT_EQ(pop->transform.localScale, Vec3::one());
    EXPECT_EQ(pop->GetComponent<FadeGroup>()->alpha, 1.f);
    EXPECT_EQ(pop->Find("img")->GetComponent<Image>()->sprite, pictures[column]);
    // Over everything on the board but the stars that set off with it.
    for (int i = pop->siblingIndex() + 1; i < board->childCount(); ++i)
      EXPECT_TRUE(board->child(i)->name == "Star" || board->child(i)->name == "TilePop") << board->child(i)->name;
  }
  Seconds(0.5f);
  EXPECT_TRUE(pops(true).empty());
  EXPECT_EQ(pops(false).size(), 3u);
}

// Taps on a board that is paused for a panel, finished, or being swept choose nothing and clear
// nothing; on a board in play the same three taps clear a set.
// The end panel's dim would take the taps first; taken away, it leaves the board itself to refuse.
void EndAndSetTheEndPanelAside(bool won) {
  Battle::Instance->levelEnd(won);
  SceneObject* endPanel = GGUI::canvas->child(GGUI::canvas->childCount() - 1);
  ASSERT_EQ(endPanel->name, "EndPanel");
  endPanel->Destroy();
}

TEST_F(TileControllerTest, ABoardThatIsNotInPlayTakesNoTaps) {
  struct Case {
    const char* what;
    std::function<void()> before;
    bool inPlay;
  };
  const Case cases[] = {
      {"in play", [] {}, true},
      {"paused for a panel", [] { Battle::Instance->pause(true); }, false},
      {"won", [] { EndAndSetTheEndPanelAside(true); }, false},
      {"lost", [] { EndAndSetTheEndPanelAside(false); }, false},
      {"being swept", [] { ASSERT_TRUE(Battle::mapController->clearAllTiles()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartBattle(3, 3);
    std::vector<TileController*> tiles;
    for (int column = 0; column < 3; ++column) {
      tiles.push_back(Cell(column, 0).tile);
      tiles.back()->tileNumber = 1;
    }
    c.before();
    for (TileController* tile : tiles) {
      ASSERT_TRUE(engine.service<InputService>().TapObject(tile->imgTrans.get()));
      Step(2);
    }
    EXPECT_EQ(Battle::levelController->clickTimes, c.inPlay ? 3 : 0);
    EXPECT_TRUE(Battle::levelController->chooseTiles.empty());
    for (TileController* tile : tiles) {
      EXPECT_EQ(tile->isTag, c.inPlay);
      EXPECT_EQ(tile->trans->activeSelf(), !c.inPlay);  // a cleared tile hides until its star sets off
    }
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
  }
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
