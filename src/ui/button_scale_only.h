#pragma once
#include "platform/base/vec.h"
#include "platform/ui/button.h"

// A button that also shrinks a little while it is held down, so a finger can feel the press on
// a phone where nothing hovers. It keeps all of a button's behaviour, its tint included.
class ButtonScaleOnly : public Button {
 public:
  // Shared by every such button.
  static constexpr Vec3 normalScale{1, 1, 1};  // normal, highlighted and disabled
  static constexpr Vec3 pressScale{0.9f, 0.9f, 0.9f};

 protected:
  // The scale follows at once, even when the tint blends.
  void DoStateTransition(State state, bool instant) override;
};
