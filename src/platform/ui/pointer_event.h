#pragma once
#include "platform/base/vec.h"

// A mouse or touch contact, in world units (window pixels, origin bottom-left, y up).
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  Vec2 position;
  int pointerId = 0;  // 0 the mouse, touches from 1
};
