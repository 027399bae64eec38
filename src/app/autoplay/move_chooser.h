#pragma once
#include <optional>

#include "app/autoplay/board_view.h"

// Which tile to tap next, from one look at the board. Pure rules over what was seen:
// - a set under way (tiles showing the chosen highlight) is finished while enough tiles of its
//   picture are in view;
// - otherwise a new set is begun, among the pictures with three tiles in view: one who plans
//   ahead prefers the specials, then the pictures the target bar asks for, then the set nearest
//   the top; a beginner takes the set nearest the top;
// - a set is always begun and continued from its highest tile, since the highest tiles are the
//   ones that lose the level.
class MoveChooser {
 public:
  // The index in view.tiles of the tile to tap, or nothing when no set of three is in view.
  static std::optional<int> NextTap(const BoardView& view, bool plansAhead);
  // A slip: a tile of another picture than the tile at `planned`, the one `draw` (0 to 1) along
  // the tiles in view; nothing when every tile in view shows that picture.
  static std::optional<int> WrongTap(const BoardView& view, int planned, float draw);
  // Whether clearing tiles of the picture counts for a target now.
  static bool CountsForTarget(const BoardView& view, const std::string& picture);
};
