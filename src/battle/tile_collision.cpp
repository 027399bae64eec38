/*
 * Forwards a collision-begin report to the installed handler, and drops it when none is set.
 */
#include "battle/tile_collision.h"

#include "platform/scene/component_fields.h"

void TileCollision::OnCollisionBegin(const Collision& collision) {
  if (collEnter2D) collEnter2D(collision);
}

static const auto registered = ComponentRegistry::Define<TileCollision>("TileCollision");
