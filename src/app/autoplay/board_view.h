#pragma once
#include <string>
#include <vector>

#include "platform/base/vec.h"
#include "platform/scene/ref.h"

class SceneObject;

// One tile as the player sees it: its picture, where to tap it and whether it shows the chosen
// highlight. `object` is the tile on screen, for the hand to follow while it reaches for it;
// the choosing rules never look at it.
struct SeenTile {
  std::string picture;  // the sprite's name: tiles that look alike have the same one
  Vec2 at;              // the middle of the picture, in world units
  bool chosen = false;
  bool special = false;  // one of the exploding pictures shared by every picture set
  Ref<SceneObject> object;
};

// A target still open in the bar above the board: the picture to clear and how many are left.
struct SeenTarget {
  std::string picture;
  int left = 0;
};

// The board as the player sees it at one look: the tiles standing still inside the board's
// window (falling, swept and hidden ones are left out), the targets still open, and how much
// room is left between the highest tile and the top of the window.
struct BoardView {
  std::vector<SeenTile> tiles;
  std::vector<SeenTarget> targets;
  // An "any tile" target is open: every clear counts for it, and for nothing else until it is met.
  bool anyTileTarget = false;
  // Every tile on the board, in view or not, standing or not.
  int tilesOnBoard = 0;
  // Rows of room between the highest tile on the board (standing or not) and the window's top.
  float headroomRows = 99;
  // The distance between two rows, in world units.
  float rowPitch = 1;
  bool sweeping = false;  // tiles are sliding off: the clear sweep or a revive is under way
};
