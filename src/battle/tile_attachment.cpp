/*
 * Moves an attachment to a tile's world position, then makes it that tile's child or destroys it.
 */
#include "battle/tile_attachment.h"

#include "data/data_cfg.h"
#include "platform/animation/skeletal_animation.h"
#include "platform/animation/tween.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/engine.h"

void TileAttachment::MoveToPosZero(SceneObject* pa) {
  SceneObject& self = sceneObject();
  // A glide still under way ends here: only the newest destination counts.
  Tween::Kill(&self, false);
  // Held as a Ref rather than the raw pointer, so the completion callback can tell whether the
  // tile was destroyed during the glide.
  Ref<SceneObject> tile = pa;
  Tween::Move(&self, pa->transform.position(), DataCfg::instance.const_tile.TagAnimTime).OnComplete([&self, tile] {
    if (tile) self.SetParent(tile.get(), true);
    else self.Destroy();
  });
}

static const auto registered =
    ComponentRegistry::Define<TileAttachment>("TileAttachment").field("jumpBall", &TileAttachment::jumpBall);
