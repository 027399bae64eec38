#pragma once
#include "platform/vec.h"

// Something the renderer can turn into a texture: a sprite, a bitmap, a run of text.
// The renderer keeps the textures, keyed by the source and the pixel size it is drawn at.
class TextureSource {
 public:
  virtual ~TextureSource() = default;
  // The size it was authored at, in pixels (an SVG's width and height).
  virtual Vec2 naturalSize() const = 0;
};
