#pragma once
#include <vector>

#include "core/g_timer.h"
#include "platform/base/vec.h"
#include "platform/scene/ref.h"

class SceneObject;
class Sprite;

// Every cleared tile turns into a star: it grows where the tile was, then flies to a target row
// or to the score bar. The stars are pooled, so that a clear makes no new scene object unless
// more stars are in the air than ever before in this battle.
class StarFlyController {
 public:
  // Makes the pool with three stars under the board.
  StarFlyController();

  std::vector<Ref<SceneObject>> starsList;        // idle: taken from the front, returned to the back
  std::vector<Ref<SceneObject>> activeStarsList;  // growing or flying, oldest first

  // A star at world position `pos` with UI size `size` that counts for tile number `tileNumber`
  // and flies to that target's row; `startFlyCall` runs at take-off, 0.2 s later, and `endCall`
  // at the landing, 0.5 s after that.
  void createOneStar(Vec3 pos, Vec2 size, int tileNumber, GTimer::tickAction startFlyCall, GTimer::tickAction endCall);
  // Stops every growing or flying star at once; none of their calls ever runs.
  void ClearActiveStars();
  // The picture a star shows; null when the pool has no star with one.
  const Sprite* starPicture() const;

 private:
  SceneObject* getOneStar();
  SceneObject* makeStar();
  void backOneStar(SceneObject* star);
  void takeOff(const Ref<SceneObject>& star, int tileNumber, const GTimer::tickAction& startFlyCall,
               const GTimer::tickAction& endCall);
  void land(const Ref<SceneObject>& star, const GTimer::tickAction& endCall);

  // The board the idle stars wait under; empty once the battle root is gone.
  Ref<SceneObject> board_;
};
