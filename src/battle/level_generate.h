#pragma once
#include <vector>

// Decides which tile goes into each new cell of the board, ten rows at a time. Every drawn tile
// is followed a few cells further on by two partners of the same picture, so that the batch
// holds the three tiles a clear needs; the level's special tile is scattered by a chance that
// grows with every ordinary tile.
class LevelGenerate {
 public:
  // Makes the first batch at once, onto the board that the battle has just built.
  LevelGenerate();

  std::vector<int> tileNumArr;  // the batch being made; -1 marks a slot not yet filled
  int totalCount = 0;           // cells per batch
  int rowCount = 0;             // cells per row
  int deltaPosMax = 0;          // how far, in cells, partners may land

  // Makes one batch and appends it to the board.
  void createOneSceneTiles();
  // Places a partner of `tileNum` after slot `pos`: the slot used, or -1 when none is free.
  int addBrotherTileNum(int pos, int tileNum);

 private:
  int drawPicture(int prev) const;
};
