#pragma once
#include "app/autoplay/board_view.h"

class Engine;

// Reads the board off the screen, as a player looks at it: the tiles whose pictures stand still
// in their cells inside the board's window, the target bar and the room left at the top. It
// reads scene objects only (names, pictures, positions, what is shown) and never asks the
// battle's controllers anything.
class BoardReader {
 public:
  // Fills `view` with what is on the board now, reusing its lists' room; false (and an empty
  // view) while no board is on screen.
  static bool Look(Engine& engine, BoardView& view);
  // Whether the picture is one of the exploding specials, which every picture set shares.
  static bool IsSpecialPicture(const std::string& picture);
};
