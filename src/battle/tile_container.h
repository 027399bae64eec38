#pragma once
#include <memory>
#include <string>

#include "platform/scene/ref.h"

class SceneObject;
class TileController;

// One cell of the board's grid. It holds at most one tile; a cell whose tile is gone stays on the
// board, empty, until the board is swept.
class TileContainer {
 public:
  // Clones the cell under `pa` as "TileContainer<num>" and builds its first tile in it.
  TileContainer(const std::string& tileNumber, SceneObject* pa, int num);
  ~TileContainer();

  Ref<SceneObject> trans;
  TileController* tile = nullptr;  // the tile in this cell now
  int num = 0;                     // the cell's index on the board

  bool isEmpty() const { return tile == nullptr; }
  void removeTile() { tile = nullptr; }
  void addNewTile(TileController* newTile) { tile = newTile; }

 private:
  // The tile this cell was made with, kept however far it has fallen since.
  std::unique_ptr<TileController> madeTile_;
};
