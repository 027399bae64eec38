#pragma once
#include <memory>

#include "platform/ui/graphic.h"

class Texture;

// A whole picture (or the part of it given by uvRect) stretched over the rectangle and tinted by
// the colour: backgrounds, localised banners, pictures made at run time.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // The part of the texture shown, in texture coordinates from its lower-left corner.
  Rect uvRect{0, 0, 1, 1};

  void BuildMeshes(MeshBuilder& out) const override;
  // Gives the rectangle the size of the part of the texture shown.
  void SetNativeSize();
};
