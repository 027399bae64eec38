#pragma once
#include "platform/base/vec.h"

// The values a rect transform is set from, with the defaults of a new object: what every
// object starts with, and what a template node keeps for its clones.
struct RectValues {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  // The pivot's offset from the anchors' reference point, in the parent's local units.
  Vec2 anchoredPosition{0, 0};
  float localZ = 0;
  Vec3 localScale = Vec3::one();
  float localRotation = 0;  // degrees about z, counter-clockwise
};
