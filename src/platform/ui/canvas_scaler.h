#pragma once
#include "platform/base/vec.h"
#include "platform/scene/component.h"

// Fits a portrait reference resolution into the window. On a top-level object it sets the
// object's local scale to the pixels per canvas unit, its size to the window measured in canvas
// units, and puts it at the window's centre, so that children laid out for the reference size
// land inside the window whatever its shape. It refits on waking and every frame, early, so a
// resized window or a changed reference shows in the same frame.
class CanvasScaler : public Component {
 public:
  enum class Mode {
    // The whole reference rectangle fits inside the window: scale = min(w / rw, h / rh).
    // Extra room shows on the sides of a wide window and above and below a tall one.
    Fit = 0,
    // Blends between matching the width (0) and the height (1) by matchWidthOrHeight. The blend
    // is geometric, so that 0.5 on a window twice as wide as tall scales the same as on one twice
    // as tall as wide.
    MatchWidthOrHeight = 1,
  };

  Mode mode = Mode::Fit;
  Vec2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;

  // Pixels per canvas unit for a window of `screen` pixels.
  static float ScaleFor(Vec2 screen, Vec2 reference, Mode mode, float matchWidthOrHeight);
  // Applies the fit for the current screen size now.
  void Refit();

 protected:
  void Awake() override;
  void Update() override;
};
