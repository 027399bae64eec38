#include "battle/target_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_data.h"
#include "battle/battle_hud.h"
#include "battle/level_controller.h"
#include "battle/map_controller.h"
#include "battle/star_fly_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle_scene.h"
#include "data/data_cfg.h"
#include "data/user_data.h"
#include "data/user_data_helper.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

class TargetControllerTest : public BattleScene {
 protected:
  void StartWithTargets(const std::string& targets, int difficulty = 3) {
    StartBattle(2, difficulty, [&](cfbt_levelDifficulty& r) {
      r.targets = targets;
      r.attachCount = 0;
      r.addRate = 0;  // no specials
    });
  }
  // The picture that picture key `key` stands for in this battle.
  static int Picture(int key) { return TargetController::titlenumDic->at(key); }
  // What is left of the target of tile number `number`; 0 once it is reached.
  static int Left(int number) {
    auto it = TargetController::targets->find(number);
    return it == TargetController::targets->end() ? 0 : it->second.count;
  }
  // Clears three tiles of the top rows as one set of `number`, from cell `first` on.
  static void ClearSet(int number, int first) {
    for (int n = first; n < first + 3; ++n) {
      TileController* tile = Board().tileContainers.at(n)->tile;
      if (!tile) return ADD_FAILURE() << "no tile in cell " << n;
      tile->tileNumber = number;
      tile->click("img");
    }
  }
  static constexpr float kToLanding = 0.7f + 2 * kFrame;

  // Follows `stars` until every star of the battle has landed: where each was last seen in the air.
  std::vector<Vec3> LandingPlaces(const std::vector<Ref<SceneObject>>& stars) {
    std::vector<Vec3> last(stars.size());
    EXPECT_TRUE(StepUntil([&] {
      for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]->activeSelf()) last[i] = stars[i]->transform.position();
      return Battle::starFlyController->activeStarsList.empty();
    }));
    return last;
  }
  static Vec3 RowOf(int number) { return TargetController::targets->at(number).trans->transform.position(); }
  // A row "cell" under `rows` with these children: "img" and "frame" get an Image, "num" a Text,
  // and "name:Text" a Text only.
  SceneObject* MakeCell(SceneObject* rows, const std::vector<std::string>& children) {
    SceneObject* cell = engine.CreateObject("cell", rows);
    for (const std::string& child : children) {
      const std::size_t colon = child.find(':');
      SceneObject* part = engine.CreateObject(child.substr(0, colon), cell);
      if (child == "num" || colon != std::string::npos) part->AddComponent<Text>();
      else part->AddComponent<Image>();
    }
    return cell;
  }
};

TEST_F(TargetControllerTest, EachTargetGetsARowWithAPictureOfItsOwn) {
  for (int round = 0; round < 5; ++round) {
    StartWithTargets("1,10|2,5|0,7");
    ASSERT_EQ(BattleData::cfgDiff.tileTypeCount, 4);
    const int p1 = Picture(1), p2 = Picture(2);
    EXPECT_NE(p1, p2);
    EXPECT_TRUE(p1 >= 1 && p1 <= 4 && p2 >= 1 && p2 <= 4);
    const SceneObject& rows = *Battle::targetController->container;
    ASSERT_EQ(rows.childCount(), 4);  // the hidden row template first
    EXPECT_FALSE(rows.child(0)->activeSelf());
    struct Row {
      int number;
      const char* count;
      std::string sprite;
    };
    const std::string set = std::to_string(BattleData::TileType);
    const Row expected[] = {{p1, "10", "Tiles/" + set + "/" + std::to_string(p1)},
                            {p2, "5", "Tiles/" + set + "/" + std::to_string(p2)},
                            {0, "7", "Tiles/0"}};
    for (int i = 0; i < 3; ++i) {
      const SceneObject& row = *rows.child(i + 1);
      EXPECT_TRUE(row.activeSelf());
      EXPECT_NE(row.Find("back"), nullptr);  // the look of the target bar's own row
      EXPECT_EQ(row.Find("num")->GetComponent<Text>()->text, expected[i].count);
      EXPECT_EQ(row.Find("img")->GetComponent<Image>()->sprite->name(), expected[i].sprite);
      EXPECT_EQ(TargetController::targets->at(expected[i].number).trans, &row);
    }
    Battle::eevent->Execute(EEventName::BT_EXIT, true);
    EXPECT_TRUE(TargetController::targets->empty());
    EXPECT_TRUE(TargetController::titlenumDic->empty());
  }
}

// Of the three stars of a set, the first to land counts all three and the others nothing.
TEST_F(TargetControllerTest, ASetCountsThreeOnceAtItsFirstLanding) {
  StartWithTargets("1,9|2,9");
  const int p1 = Picture(1);
  ClearSet(p1, 0);
  EXPECT_EQ(BattleData::tileNumber, p1);
  Seconds(kToLanding - 0.1f);
  EXPECT_EQ(Left(p1), 9);
  Seconds(0.1f);
  EXPECT_EQ(Left(p1), 6);
  EXPECT_EQ(TargetController::targets->at(p1).com_tx_count->text, "6");
  EXPECT_EQ(BattleData::tileNumber, -1);
}

// A second set cleared while the first one's stars are still in the air counts for itself: each
// set counts its own three tiles under its own picture.
TEST_F(TargetControllerTest, ASecondSetClearedBeforeTheFirstLandsCountsForItself) {
  StartWithTargets("1,9|2,9");
  const int p1 = Picture(1), p2 = Picture(2);
  ClearSet(p1, 0);
  Seconds(0.3f);
  ClearSet(p2, 3);
  Seconds(0.45f);  // the first set has landed, the second is in the air
  EXPECT_EQ(Left(p1), 6);
  EXPECT_EQ(Left(p2), 9);
  EXPECT_EQ(BattleData::tileNumber, p2);
  Seconds(0.3f);
  EXPECT_EQ(Left(p1), 6);
  EXPECT_EQ(Left(p2), 6);
  EXPECT_EQ(BattleData::tileNumber, -1);
}

// While the any-tile target is open every clear counts for it alone; the picture targets count
// once it is reached. Tiles of an explosion count one each.
TEST_F(TargetControllerTest, TheAnyTileTargetCountsFirst) {
  StartWithTargets("0,6|1,3");
  const int p1 = Picture(1);
  ClearSet(p1, 0);
  Seconds(kToLanding);
  EXPECT_EQ(Left(0), 3);
  EXPECT_EQ(Left(p1), 3);
  Board().tileContainers.at(20)->tile->remove(4);
  Seconds(kToLanding);
  EXPECT_EQ(Left(0), 2);
  ClearSet(p1, 3);
  Seconds(kToLanding);
  EXPECT_EQ(Left(0), 0);
  EXPECT_EQ(Left(p1), 3);
  EXPECT_FALSE(Battle::Instance->isPause);
  const int levelBefore = UserDataHelper::data()->levelNow;
  ClearSet(p1, 30);
  Seconds(kToLanding);
  EXPECT_EQ(Left(p1), 0);
  EXPECT_TRUE(TargetController::targets->empty());
  EXPECT_TRUE(Battle::Instance->isPause);
  EXPECT_EQ(UserDataHelper::data()->levelNow, levelBefore + 1);
}

// A chosen tile that an explosion takes stays chosen and makes no second star when its set is
// completed; the first star of the set still counts all three.
TEST_F(TargetControllerTest, AChosenTileTakenByAnExplosionStillCountsWithItsSet) {
  StartWithTargets("0,30");
  auto choose = [](int n, int number) {
    TileController& tile = *Board().tileContainers.at(n)->tile;
    tile.tileNumber = number;
    tile.click("img");
    return &tile;
  };
  const int area = BattleData::SpecialNumber(BattleData::SepcialType::AreaExplode);
  choose(40, area);
  choose(41, area);
  choose(14, area);
  TileController* chosen = choose(13, 5);
  Seconds(DataCfg::instance.const_tile.TagAnimTime + 0.1f + 2 * kFrame);
  EXPECT_FALSE(chosen->trans->activeSelf());
  EXPECT_EQ(Battle::levelController->chooseTiles, std::vector<TileController*>{chosen});
  choose(50, 5);
  choose(51, 5);
  EXPECT_TRUE(Battle::levelController->chooseTiles.empty());
  Seconds(1.5f);
  // The specials' set 3, the nine tiles of the blast one each, the set of 5 three.
  EXPECT_EQ(Left(0), 30 - 3 - 9 - 3);
  EXPECT_TRUE(Battle::starFlyController->activeStarsList.empty());
}

// A star keeps to the destination it took at take-off: a row reached meanwhile is gone, and the
// star still lands where the row was.
TEST_F(TargetControllerTest, AStarFlyingToARowReachedMeanwhileLandsWhereTheRowWas) {
  StartWithTargets("1,3|2,9");
  const int p1 = Picture(1);
  const Vec3 row = TargetController::targets->at(p1).trans->transform.position();
  ClearSet(p1, 0);
  Seconds(0.3f);
  ClearSet(p1, 3);
  Seconds(0.25f);  // the second set is in the air, the first one about to land
  std::vector<Ref<SceneObject>> second(Battle::starFlyController->activeStarsList.end() - 3,
                                       Battle::starFlyController->activeStarsList.end());
  const std::vector<Vec3> last = LandingPlaces(second);
  EXPECT_EQ(Left(p1), 0);
  EXPECT_EQ(TargetController::targets->count(p1), 0u);
  for (std::size_t i = 0; i < second.size(); ++i) {
    EXPECT_NEAR(last[i].x, row.x, 2);
    EXPECT_NEAR(last[i].y, row.y, 2);
  }
  EXPECT_EQ(Left(Picture(2)), 9);
  EXPECT_FALSE(Battle::Instance->isPause);
}

// Each set's stars fly to its own row, though a set of another picture was cleared before they
// took off.
TEST_F(TargetControllerTest, EachSetsStarsFlyToItsOwnRow) {
  StartWithTargets("1,9|2,9");
  const int p1 = Picture(1), p2 = Picture(2);
  const Vec3 row1 = RowOf(p1), row2 = RowOf(p2);
  ASSERT_GT(std::abs(row1.x - row2.x), 50);
  ClearSet(p1, 0);
  Seconds(0.1f);  // the first set's stars are still growing
  ClearSet(p2, 3);
  const auto& active = Battle::starFlyController->activeStarsList;
  ASSERT_EQ(active.size(), 6u);
  const std::vector<Ref<SceneObject>> stars(active.begin(), active.end());
  const std::vector<Vec3> landed = LandingPlaces(stars);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    SCOPED_TRACE(i);
    const Vec3 row = i < 3 ? row1 : row2;
    EXPECT_NEAR(landed[i].x, row.x, 2);
    EXPECT_NEAR(landed[i].y, row.y, 2);
  }
  EXPECT_EQ(Left(p1), 6);
  EXPECT_EQ(Left(p2), 6);
}

// A set that is no target, with no any-tile target open, flies to the score bar and counts
// nothing.
TEST_F(TargetControllerTest, ASetOfNoTargetFliesAwayAndCountsNothing) {
  StartWithTargets("1,9");
  const int other = Picture(1) % 4 + 1;
  ClearSet(other, 0);
  ASSERT_TRUE(Battle::battlePanel && Battle::battlePanel->starPos);
  EXPECT_EQ(Battle::targetController->tryGetTarPos(other), Battle::battlePanel->starPos->transform.position())
      << "to the score bar's star";
  Seconds(kToLanding);
  EXPECT_EQ(Left(Picture(1)), 9);
}

// The last target reached while the game is paused does not end the level then; it ends, won, as
// soon as play resumes, and only once.
TEST_F(TargetControllerTest, AWinThatLandsWhilePausedIsTakenUpOnResuming) {
  StartWithTargets("1,3");
  const int p1 = Picture(1);
  const UserData before = *UserDataHelper::data();
  ClearSet(p1, 0);
  Seconds(0.3f);
  ClearSet(p1, 3);  // still in the air when the first one wins
  Seconds(0.1f);
  Battle::Instance->pause(true);
  Seconds(0.5f);
  EXPECT_TRUE(TargetController::targets->empty());
  EXPECT_EQ(*UserDataHelper::data(), before);
  Seconds(0.5f);  // the second set lands too, still paused
  EXPECT_EQ(*UserDataHelper::data(), before);

  Battle::Instance->pause(false);
  Step();
  EXPECT_TRUE(Battle::Instance->isPause);
  EXPECT_EQ(UserDataHelper::data()->levelNow, before.levelNow + 1);
}

TEST_F(TargetControllerTest, AnEndPanelShowsOnlyTheTargetsStillOpen) {
  StartWithTargets("1,3|2,9|0,4");
  const int p1 = Picture(1), p2 = Picture(2);
  ClearSet(p1, 0);
  ClearSet(p2, 3);  // both count for the any-tile target, which then has 1 left
  Seconds(kToLanding);
  ClearSet(p1, 6);
  Seconds(kToLanding);  // the any-tile target is reached
  ASSERT_EQ(Left(0), 0);
  ASSERT_EQ(Left(p1), 0);
  SceneObject* area = engine.CreateObject("area", canvas);
  SceneObject* rows = engine.CreateObject("rows", area);
  // The panel's own row, with a look of its own: a frame behind, and a smaller picture.
  SceneObject* cell = MakeCell(rows, {"frame", "img", "num"});
  cell->Find("frame")->GetComponent<Image>()->color = Color(0.2f, 0.6f, 0.3f, 1);
  cell->Find("img")->transform.sizeDelta = {40, 40};
  const auto open = *TargetController::targets;

  TargetController shown(false, area, rows);
  ASSERT_EQ(rows->childCount(), 2);
  EXPECT_FALSE(cell->activeSelf());
  const SceneObject& row = *rows->child(1);
  EXPECT_TRUE(row.activeSelf());
  EXPECT_EQ(row.Find("num")->GetComponent<Text>()->text, "9");
  EXPECT_EQ(row.Find("img")->GetComponent<Image>()->sprite->name(),
            "Tiles/" + std::to_string(BattleData::TileType) + "/" + std::to_string(p2));
  ASSERT_NE(row.Find("frame"), nullptr);
  EXPECT_EQ(row.Find("frame")->GetComponent<Image>()->color, Color(0.2f, 0.6f, 0.3f, 1));
  EXPECT_EQ(row.Find("img")->transform.sizeDelta, Vec2(40, 40));
  EXPECT_EQ(row.Find("back"), nullptr);  // nothing of the battle's own rows
  EXPECT_EQ(TargetController::targets->size(), open.size());
  EXPECT_EQ(TargetController::targets->at(p2).trans, open.at(p2).trans);
}

// A container whose row cannot show a target gets one error line naming the container and what
// its row lacks, and no rows; the targets themselves are left as they are.
TEST_F(TargetControllerTest, AContainerWithoutAUsableRowShowsNoRows) {
  struct Case {
    const char* what;
    std::vector<std::string> children;  // of the container's "cell"; none: no cell at all
    const char* error;
  };
  const Case cases[] = {
      {"no cell", {}, "Canvas/area/rows: no row \"cell\""},
      {"no img", {"back", "num"}, "Canvas/area/rows: \"cell\" has no \"img\" with an Image:"},
      {"no num", {"img"}, "Canvas/area/rows: \"cell\" has no \"num\" with a Text:"},
      {"neither", {"back"}, "Canvas/area/rows: \"cell\" has no \"img\" with an Image, no \"num\" with a Text:"},
      {"an img that is no Image", {"num", "img:Text"}, "Canvas/area/rows: \"cell\" has no \"img\" with an Image:"},
  };
  StartWithTargets("1,3|2,9");
  const auto open = *TargetController::targets;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* area = engine.CreateObject("area", canvas);
    SceneObject* rows = engine.CreateObject("rows", area);
    if (!c.children.empty()) MakeCell(rows, c.children);
    const int before = rows->childCount();
    log->lines.clear();

    TargetController shown(false, area, rows);
    EXPECT_EQ(rows->childCount(), before);
    std::vector<std::string> errors;
    for (const auto& line : log->lines)
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr(c.error));
    EXPECT_EQ(TargetController::targets->size(), open.size());
    area->Destroy();
  }
}

}  // namespace
