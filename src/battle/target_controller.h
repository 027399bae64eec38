#pragma once
#include <map>
#include <optional>

#include "battle/target_data.h"
#include "platform/base/vec.h"
#include "platform/scene/ref.h"

class SceneObject;

// The level's targets: which picture each target stands for in this battle, one row per target
// with its remaining count, the count as stars land, and the win when no target is left. It
// also tells the stars where to fly. The battle builds one over its target bar; the end panel of
// a lost level builds a display-only one over its own area to show what was still open.
class TargetController {
 public:
  // The open targets by tile number, from the battle's start to its exit; none left: won.
  static inline std::optional<std::map<int, TargetData>> targets;
  // The tile number picked in this battle for each picture key (1 or more).
  static inline std::optional<std::map<int, int>> titlenumDic;

  // `isNew` at battle start: new maps, new pictures, the configured counts. Otherwise only the
  // rows of the targets still open, with their remaining counts, and the maps stay as they are.
  TargetController(bool isNew, SceneObject* tegetTf, SceneObject* ct);

  Ref<SceneObject> trans;  // the target area
  // The rows, each a copy of the container's own hidden child "cell": its child "img" (an Image)
  // shows the target's picture and "num" (a Text) the count; its other children are the look of
  // this container's rows. A container without such a cell shows no rows, with one error line.
  Ref<SceneObject> container;

  // Counts `tileCount` cleared tiles of number `cTileNum` (-1: nothing to count); the last
  // target reached wins the level.
  void checkTarget(int cTileNum, int tileCount);
  // Where a star that counts for tile number `tileNumber` flies: the row of the target it counts
  // for, or the score bar when that target is reached or there is none (-1: nothing to count).
  Vec3 tryGetTarPos(int tileNumber) const;
  static void clearTitlenumDic();
  // The target area, which the first level's tutorial highlights.
  SceneObject* GetContainer() const { return trans.get(); }

 private:
  // While an any-tile target is open every clear counts for it and for nothing else.
  static int keyFor(int tileNumber);
  static int pickNumber(int key);
  // The container's "cell" when it has what a row needs; else null, after one error line.
  static SceneObject* findRowModel(SceneObject& ct);
  void addRow(TargetData& data);
  void winWhenResumed();

  Ref<SceneObject> rowModel_;
};
