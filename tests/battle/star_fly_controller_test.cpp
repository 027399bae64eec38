#include "battle/star_fly_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/battle.h"
#include "battle/map_controller.h"
#include "battle/target_controller.h"
#include "battle/tile_container.h"
#include "battle/tile_controller.h"
#include "battle_scene.h"
#include "core/g_timer.h"
#include "data/cfbt_level_difficulty.h"
#include "platform/scene/scene_object.h"

namespace {

class StarFlyTest : public BattleScene {
 protected:
  void SetUp() override {
    BattleScene::SetUp();
    StartBattle(2, 3, [](cfbt_levelDifficulty& r) { r.targets = "0,99"; });
  }
  static StarFlyController& Stars() { return *Battle::starFlyController; }
  // Every star of the battle, wherever it is.
  int StarCount() const {
    int n = 0;
    for (const SceneObject* under : {Board().trans.get(), canvas})
      for (const auto& child : under->children()) n += child->name == "Star" ? 1 : 0;
    return n;
  }
  static void RemoveCells(std::initializer_list<int> cells) {
    for (int n : cells) Board().tileContainers.at(n)->tile->remove(1);
  }
  static int Left() { return TargetController::targets->at(0).count; }
};

TEST_F(StarFlyTest, ThePoolGrowsToTheMostStarsInTheAirAndKeepsThem) {
  ASSERT_EQ(StarCount(), 3);
  EXPECT_EQ(Stars().starsList.size(), 3u);
  RemoveCells({0, 1, 2, 3, 4});
  EXPECT_EQ(StarCount(), 5);
  EXPECT_TRUE(Stars().starsList.empty());
  EXPECT_EQ(Stars().activeStarsList.size(), 5u);
  Seconds(0.3f);
  for (const auto& star : Stars().activeStarsList) EXPECT_EQ(star->parent(), canvas);  // in the air
  Seconds(0.5f);
  EXPECT_EQ(Left(), 99 - 5);
  EXPECT_TRUE(Stars().activeStarsList.empty());
  ASSERT_EQ(Stars().starsList.size(), 5u);
  for (const auto& star : Stars().starsList) {
    EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(star->parent(), Board().trans.get());
  }
  RemoveCells({6, 7, 8, 9});
  EXPECT_EQ(StarCount(), 5);
  EXPECT_EQ(Stars().starsList.size(), 1u);
}

// Growing and flying stars stop where they are: no take-off, no landing, nothing counted, and
// every star back in the pool.
TEST_F(StarFlyTest, ClearingStopsGrowingAndFlyingStarsWithoutTheirCalls) {
  RemoveCells({0, 1});
  Seconds(0.3f);  // these two are flying, their tiles gone
  RemoveCells({20, 21});
  Step();  // these two are growing
  TileController* growing = Board().tileContainers[20]->tile;
  Stars().ClearActiveStars();
  EXPECT_TRUE(Stars().activeStarsList.empty());
  EXPECT_EQ(Stars().starsList.size(), 4u);
  for (const auto& star : Stars().starsList) {
    EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(star->parent(), Board().trans.get());
  }
  Seconds(1);
  EXPECT_EQ(Left(), 99);
  // Their take-off never came: the tiles stay hidden in their cells.
  ASSERT_TRUE(growing->trans);
  EXPECT_FALSE(growing->trans->activeSelf());
  EXPECT_EQ(Board().tileContainers[20]->tile, growing);
  EXPECT_EQ(StarCount(), 4);
}

// The board scrolls on, the star in the air does not.
TEST_F(StarFlyTest, AStarInTheAirKeepsToItsStraightPath) {
  RemoveCells({14});
  Seconds(0.2f + kFrame);
  ASSERT_EQ(Stars().activeStarsList.size(), 1u);
  SceneObject& star = *Stars().activeStarsList.front();
  const Vec3 from = star.transform.position(), to = Battle::targetController->tryGetTarPos(1);
  for (int i = 0; i < 25; ++i) {
    Step();
    const Vec3 at = star.transform.position();
    // On the line from where it set off to where it goes.
    const float cross = (to.x - from.x) * (at.y - from.y) - (to.y - from.y) * (at.x - from.x);
    EXPECT_NEAR(cross / std::hypot(to.x - from.x, to.y - from.y), 0, 0.01f) << i;
  }
}

}  // namespace
