#pragma once
#include <functional>

#include "platform/physics/collision_listener.h"
#include "platform/scene/component.h"

// Sits on the root of the "Tile" template and passes the body's collision-begin reports on to
// the tile's physics behaviour, which is a plain object and cannot hear them itself.
class TileCollision : public Component, public CollisionListener {
 public:
  std::function<void(const Collision&)> collEnter2D;

  void OnCollisionBegin(const Collision& collision) override;
};
