#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/speed_status.h"
#include "core/g_timer.h"
#include "platform/base/vec.h"
#include "platform/scene/ref.h"

class GridLayout;
class SceneObject;
class TileContainer;

// The board: the grid of cells that scrolls upward while the battle runs. It appends batches of
// rows below as its last tiles rise past the refresh line, loses the level when its topmost tile
// rises past the fail line, carries the speed states (rapid opening, normal, frost), the clear
// sweep, and lets tiles fall into emptied cells. Everything it does over time runs on the
// battle's timer, so pausing the battle stops the board and all its delays at once.
class MapController {
 public:
  MapController();
  ~MapController();

  Vec2 CELL_SIZE;
  static inline int PER_ROW_COUNT = 0;
  Ref<SceneObject> trans;      // the moving board, "map"
  Ref<SceneObject> container;  // the grid of cells, "map/container"
  Ref<SceneObject> mapBg;      // "maproot/mapbg"
  Ref<SceneObject> tileBlock;  // under the last row, for tiles dropping into it to land on
  Ref<GridLayout> grid;
  float moveSpeed = 0;  // canvas units per second upward
  SpeedStatus speedStatus = SpeedStatus::Rapid;
  float FailHight = 0;  // world heights the topmost or last tile is compared with
  float WarningHight = 0;
  float RefreshHight = 0;
  // The board's background starts this high above the canvas's bottom edge, in canvas units.
  const float BOTTOM_HEIGHT = 153;
  Vec3 tmpV3;
  std::vector<std::unique_ptr<TileContainer>> tileContainers;  // row by row from the top

  void resetGrid();
  void addOneTile(const std::string& tileNumber);
  // Puts the level's attachments on the newest batch of `sceneCount` cells, on distinct cells
  // picked at random; a picked cell without a tile uses one up.
  void addSceneAttach(int sceneCount);
  // The attachments whose interval divides `totalTimes` (the running number of the player's
  // choices) hop to a neighbouring tile that carries none, each at most once per pass.
  void MoveAttachment(int totalTimes);
  // Puts the tile block under the last row once the layout has taken the new rows in.
  void setTileBlockPos();
  // The tile of cell `num` is gone: the unbroken stack above it moves down one cell.
  void checkFall(int num);
  // Frost: half speed for `time` seconds (from normal speed only); used again, the full time
  // starts over. The battle panel's frost item calls this.
  void slow(float time);
  void recoverSpeed();
  // Leaves the speed state alone. The first level's tutorial stops and restarts the board with it.
  void SetMoveSpeed(float speed);
  // Sweeps every tile off the board and starts again from a fresh batch. Refused (false, nothing
  // changes) while a sweep is still running: a second sweep would only clear the fresh batch the
  // first one is about to deal, so whoever charges for the sweep must charge only when it is
  // accepted, or ask isClearing() first. The battle panel's clear item and the end-of-level
  // panel's revive call this, at any moment: the choices are dropped, gliding specials meet and
  // go off at once, stars already made land and count, and nothing else of the old board counts
  // or outlives the sweep.
  bool clearAllTiles();
  bool isClearing() const { return clearing_; }
  // The distance between cell centres; the tutorial sizes its highlight frame by it.
  Vec2 GetCellSize() const;
  // World positions of the first and the last cell that hold a tile; zero when none does.
  Vec3 GetFirstCellPosition() const;
  Vec3 GetEndCellPosition() const;
  bool hasStandingTile() const;
  // The picture a cleared tile pops in over the board: one that has faded before, hidden under
  // the board since, or a new one. Put back once faded, a level makes only as many as ever show
  // at once instead of one a tile.
  SceneObject* TakeTilePop();
  void PutBackTilePop(SceneObject& pop);

 private:
  void Update();
  void CheckFailAndRefresh();
  void endRapid();
  void placeTileBlock();
  void finishClear();
  void placeBoard();
  // The speed the board runs at: during a sweep it is held at 0 and what the speed states ask
  // for meanwhile is what the board takes up again when the sweep ends.
  void applySpeed(float speed);
  float currentSpeed() const { return clearing_ ? speedAfterClear_ : moveSpeed; }
  static float canvasScale();
  // Where the attachment of cell `n` may hop, tried at random: left, right, above, below.
  bool hopFrom(int n);

  template <void (MapController::*Op)()>
  GTimer::tickAction call() {
    return GTimer::tickAction::Bind(this, Op);
  }

  bool clearing_ = false;
  float speedAfterClear_ = 0;
  // Cells of swept boards: their tiles may still be held by the selection or a star.
  std::vector<std::unique_ptr<TileContainer>> sweptContainers_;
  std::vector<Ref<SceneObject>> tilePops_;
};
