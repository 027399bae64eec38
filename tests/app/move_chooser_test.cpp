/*
 * Checks which tile the automatic player would tap, without running a game. Board() turns a short
 * string into a BoardView, and the tests hand that view straight to MoveChooser's static
 * functions. The answer is an index into the tiles in the order they were written, or nullopt when
 * no tile fits.
 */
#include "app/autoplay/move_chooser.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay/board_reader.h"

namespace {

// A board written as "picture@height" words, a '*' after the height for a chosen tile:
// "a@5 a@4* b@3". Heights are rows above the board's bottom.
BoardView Board(const std::string& tiles, std::vector<std::string> targets = {}, bool anyTile = false) {
  BoardView view;
  std::istringstream words(tiles);
  for (std::string word; words >> word;) {
    SeenTile t;
    std::size_t at = word.find('@');
    t.picture = word.substr(0, at);
    t.chosen = word.back() == '*';
    // stof stops at the first character that is not part of a number, so "4*" gives 4 and the star
    // needs no stripping.
    t.at = {0, std::stof(word.substr(at + 1))};
    t.special = BoardReader::IsSpecialPicture(t.picture);
    view.tiles.push_back(t);
  }
  for (auto& picture : targets) view.targets.push_back({picture, 9});
  view.anyTileTarget = anyTile;
  return view;
}

struct Case {
  const char* what;
  BoardView view;
  bool plansAhead;
  std::optional<int> tap;
};

TEST(MoveChooserTest, NextTapFollowsTheSetUnderWayThenTheBestNewSet) {
  const std::string special = "Tiles/101";
  // Indexes count from 0 in written order: in "b@1 a@2 a@6 a@4" only a occurs three times and its
  // highest tile, a@6, is index 2. Chosen tiles keep their index too.
  const Case cases[] = {
      {"no picture three times in view", Board("a@5 a@4 b@3 b@2 c@1"), true, std::nullopt},
      {"the only set, from its highest tile", Board("b@1 a@2 a@6 a@4"), true, 2},
      {"the set nearest the top first", Board("a@1 a@2 a@3 b@4 b@5 b@6"), true, 5},
      {"a set under way is finished", Board("a@1 a@2* b@4 b@5 b@6 a@3"), true, 5},
      {"two chosen need one more", Board("a@1* a@2* b@6 b@5 b@4 a@0"), true, 5},
      {"a set under way without enough left is given up", Board("a@9* b@1 b@2 b@3"), true, 3},
      {"a target's picture before a higher set", Board("a@7 a@8 a@9 t@1 t@2 t@3", {"t"}), true, 5},
      {"a beginner ignores the targets", Board("a@7 a@8 a@9 t@1 t@2 t@3", {"t"}), false, 2},
      {"specials before a target", Board("t@7 t@8 t@9 " + special + "@1 " + special + "@2 " + special + "@3", {"t"}),
       true, 5},
      {"an any-tile target counts every picture alike", Board("a@7 a@8 a@9 t@1 t@2 t@3", {"t"}, true), true, 2},
      {"of tiles as high, the earlier one", Board("a@2 a@4 a@4 a@1"), true, 1},
      {"of sets as high, the picture first by name", Board("b@5 b@5 b@5 a@5 a@5 a@5"), true, 3},
      {"a set is judged by its three highest tiles", Board("a@1 a@2 a@7 a@9 a@8 b@6 b@5 b@4"), true, 3},
      {"of pictures as chosen, the first by name is finished", Board("b@1* a@1* b@2 b@3 a@4 a@5"), true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MoveChooser::NextTap(c.view, c.plansAhead), c.tap);
  }
}

TEST(MoveChooserTest, ASlipGoesToAnUnchosenTileOfAnotherPicture) {
  BoardView view = Board("a@1 b@2* c@3 a@4 d@5");
  EXPECT_EQ(MoveChooser::WrongTap(view, 0, 0.f), 2);    // b is chosen: c and d are left
  EXPECT_EQ(MoveChooser::WrongTap(view, 0, 0.99f), 4);  // the last one
  // The last argument picks among the candidates, here indexes 2 and 4. At exactly 1 a plain
  // scaling by the count would land one past the end, so the last candidate is expected.
  EXPECT_EQ(MoveChooser::WrongTap(view, 0, 1.f), 4);
  // Every tile shares the picture of the intended one, so there is nothing to slip to.
  EXPECT_EQ(MoveChooser::WrongTap(Board("a@1 a@2 a@3"), 1, 0.5f), std::nullopt);
  // Index 7 lies outside the five tiles and must give no tap.
  EXPECT_EQ(MoveChooser::WrongTap(view, 7, 0.5f), std::nullopt);
}

}  // namespace
