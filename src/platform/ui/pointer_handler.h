#pragma once
#include "platform/ui/pointer_event.h"

// What a component implements to hear the pointer. InputService sends each event to the nearest
// active, enabled component implementing this on the hit object or above it. Enter and exit
// follow that handler as the pointer moves (a touch enters on its down and exits after its up);
// up goes to the handler that took the down, wherever the pointer is; click follows the up when
// the up lands on the same handler that took the down.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};
