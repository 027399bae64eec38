#pragma once
#include <memory>

#include "platform/ui/graphic.h"

class Sprite;

// A sprite in a rectangle, tinted by its colour; with no sprite, a flat rectangle of the colour.
// A filled image shows only part of the sprite (progress bars, timers, cooldown rings).
class Image : public Graphic {
 public:
  // The integers templates store ("imageType": the component's own "type" names the component).
  enum class Type { Simple = 0, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // Where a fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
  // 1 right, 2 top, 3 left.
  using FillOrigin = int;

  std::shared_ptr<Sprite> sprite;
  // Shrinks the drawn rectangle to the sprite's proportions, keeping the pivot where it is.
  bool preserveAspect = false;
  // Fills the whole rectangle keeping the sprite's proportions, so that a backdrop runs to the
  // edges of a window of any shape; what overflows is cut off. Only for a simple image.
  bool cover = false;
  // Which part of a covering sprite stays in view: (0.5, 0) its bottom edge and its middle.
  Vec2 coverFocus{0.5f, 0.5f};
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;

  void BuildMeshes(MeshBuilder& out) const override;
  // Gives the rectangle the sprite's authored size (one canvas unit per sprite pixel).
  void SetNativeSize();
  // The rectangle the sprite is drawn in, in local units.
  Rect drawRect() const;

 private:
  Rect coverRect(Rect rect) const;
};
