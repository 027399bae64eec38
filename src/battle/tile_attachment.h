#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class SceneObject;
class SkeletalAnimation;

// An animated figure standing on a tile. Every so many choices of the player it hops to a
// neighbouring tile; it takes no part in matching and goes with its tile when that is cleared.
class TileAttachment : public Component {
 public:
  Ref<SkeletalAnimation> jumpBall;  // the figure, played as the template sets it

  // Has hopped in the current pass of the board's hop; false between passes.
  bool HasMoved = false;
  // Hops on every choice whose running number is a multiple of this; 0 or less: never.
  int StepType = 0;

  // Glides onto the tile `pa` and stands on it. A tile that is gone by the end of the glide takes
  // the attachment with it, as a cleared tile does.
  void MoveToPosZero(SceneObject* pa);
};
