#pragma once
#include "data/cfbt_level_difficulty.h"

// The values of the level being played that many parts of the battle read. Level, Difficulty
// and cfgDiff keep the last battle's values after it exits, until the next one starts.
class BattleData {
 public:
  // Tile numbers above this are specials: the special of type N (a level's specialType) is tile
  // number SpecialBase + N.
  static constexpr int SpecialBase = 100;
  enum class SepcialType : int { None = 0, AreaExplode = SpecialBase + 1, CrossExplode = SpecialBase + 2 };
  static constexpr bool IsSpecial(int tileNumber) { return tileNumber > SpecialBase; }
  static constexpr int SpecialNumber(int type) { return SpecialBase + type; }
  static constexpr int SpecialNumber(SepcialType type) { return static_cast<int>(type); }

  // Removing a tile lets the tiles above it fall.
  static constexpr bool TileFall = true;
  // The picture set of the ordinary tiles, drawn again for every battle.
  static inline int TileType = 1;
  // How many chosen tiles of one picture clear together, and what a cleared set counts.
  static constexpr int TileClearCount = 3;
  static inline int Level = 0;
  static inline int Difficulty = 0;
  static inline cfbt_levelDifficulty cfgDiff;
  // The number of the set cleared last while its count is pending; -1 when none is.
  static inline int tileNumber = -1;
};
