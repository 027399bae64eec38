#pragma once
#include "platform/scene/component.h"

// Clips the drawing of everything below its object to the object's rectangle; pointer hits
// outside the rectangle do not reach what it clips.
class RectClip : public Component {
 public:
  RectClip() : Component(Role::RectClip) {}
};
