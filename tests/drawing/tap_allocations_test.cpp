// What every tap of a level does, the player's or the automatic player's, allocates nothing once
// it has run once: the ray cast that finds what a pointer reaches, and the choice of the next tile.
#include <gtest/gtest.h>

#include "app/autoplay/move_chooser.h"
#include "platform/headless_window.h"
#include "platform/ui/image.h"
#include "platform/ui/input_service.h"
#include "support/allocation_counter.h"

namespace {

using TapAllocationsTest = HeadlessWindow;

TEST_F(TapAllocationsTest, ARayCastAllocatesNothing) {
  Box(0, 0, 200, 200)->AddComponent<Image>();
  Image* tile = Box(50, 50, 40, 40)->AddComponent<Image>();
  Draw();
  InputService& input = engine().service<InputService>();
  ASSERT_EQ(input.Raycast({70, 70}), tile);
  const long before = AllocationCount();
  int hits = 0;
  for (int i = 0; i < 50; ++i) hits += input.Raycast({70, 70}) == tile && input.HandlerAt({10, 10}) == nullptr;
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(hits, 50);
}

TEST_F(TapAllocationsTest, ChoosingTheNextTileAllocatesNothing) {
  // Pictures named as the game names them: "Tiles/<set>/<number>".
  BoardView view;
  const char* pictures[] = {"Tiles/3/7", "Tiles/3/12", "Tiles/3/7", "Tiles/101", "Tiles/3/12",
                            "Tiles/3/7", "Tiles/3/12", "Tiles/101", "Tiles/101", "Tiles/3/5"};
  const float heights[] = {5, 1, 6, 0, 2, 4, 3, 3, 1, 9};
  for (int i = 0; i < 10; ++i) {
    SeenTile tile;
    tile.picture = pictures[i];
    tile.at = {0, heights[i]};
    tile.special = tile.picture == "Tiles/101";
    view.tiles.push_back(tile);
  }
  view.targets.push_back({"Tiles/3/12", 4});
  const long before = AllocationCount();
  const std::optional<int> planned = MoveChooser::NextTap(view, true);
  const std::optional<int> beginner = MoveChooser::NextTap(view, false);
  view.tiles[2].chosen = true;
  const std::optional<int> underWay = MoveChooser::NextTap(view, true);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(planned, 7);   // the specials first, from the highest
  EXPECT_EQ(beginner, 2);  // the set whose third tile stands highest: the 7s, at 6, 5 and 4
  EXPECT_EQ(underWay, 0);  // the 7s under way, from the highest left
}

}  // namespace
