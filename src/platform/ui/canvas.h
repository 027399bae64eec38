#pragma once
#include "platform/scene/component.h"

// Marks the root of a user interface tree. Its local scale is the number of window pixels per
// canvas unit (kept by a canvas scaler on the same object), which is what game code multiplies
// by to turn canvas sizes into pixels.
class Canvas : public Component {
 public:
  float scaleFactor() const;
};
