#include "platform/ui/button.h"

#include "platform/scene/component_fields.h"

void Button::OnPointerClick(const PointerEvent&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // A listener may destroy this button: its memory lasts until the end of the frame, and the
  // remaining listeners still hear the click it was part of.
  onClick_.Invoke();
}

static const auto registered = [] {
  auto builder = ComponentRegistry::Define<Button>("Button");
  Selectable::AddSharedFields(builder.type());
  return true;
}();
