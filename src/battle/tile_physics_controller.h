#pragma once
#include <functional>
#include <memory>

#include "core/g_timer.h"
#include "platform/base/vec.h"
#include "platform/scene/ref.h"

class RigidBody;
class SceneObject;
class TileCollision;
struct Collision;
struct PhysicsMaterial;

// A tile's body: frozen in its cell while the tile stands, dropped under physics when the tile
// is moved into the empty cell below, and snapped exactly into that cell again once it has
// arrived. Only a falling tile is watched, on the battle's timer, so a full board of standing
// tiles costs nothing per frame.
class TilePhysicsController {
 public:
  explicit TilePhysicsController(SceneObject* trans);

  // Added to the board's cell size for the collider: narrower, so that neighbouring columns
  // never rub, and a little taller, so that a falling tile meets the one below in time.
  static inline const Vec2 collOffset{-20, 2};

  // A local y that no tile has: the first watched frame of a fall never counts as at rest.
  static constexpr float NoWatchedFrame = -999;

  Ref<SceneObject> trans;
  Ref<RigidBody> rb;
  std::shared_ptr<const PhysicsMaterial> mat;
  Ref<TileCollision> tileCollision;
  float oldPosY = NoWatchedFrame;  // local y in the last watched frame
  float timer = 0;                 // seconds since the fall began
  // Called when a touch has stopped the tile in its cell.
  std::function<void()> onArrived;

  // Drops the tile into its (new) cell; a tile already falling gets a fresh start and a second push.
  void startFall();
  // Snaps the tile onto its cell's centre and freezes it there.
  void setStatic();
  // The watch of a falling tile, once per frame of the battle's timer.
  void Update();
  // What a touch does to a falling tile: within one unit above its cell's centre, or anywhere
  // below it, it has arrived and is frozen there. True when it arrived.
  bool arriveIfWithinCell();

  bool isFalling() const;

 private:
  GTimer::tickAction watch() { return GTimer::tickAction::Bind(this, &TilePhysicsController::Update); }
  void onCollision(const Collision& collision);
  void shareMaterialSettings();
};
