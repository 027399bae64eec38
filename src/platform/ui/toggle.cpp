/*
 * Keeps a graphic's enabled state in step with a boolean. Clicks and SetIsOn change the value, and
 * ShowCheckmark carries it over on a change, on enabling, and on an update that finds another
 * graphic wired up.
 */
#include "platform/ui/toggle.h"

#include "platform/scene/component_fields.h"
#include "platform/ui/graphic.h"

void Toggle::SetIsOn(bool value, bool notify) {
  if (isOn_ == value) return;
  isOn_ = value;
  // Before the listeners run, so that they already find the graphic matching the new value.
  ShowCheckmark();
  if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheckmark();
}

void Toggle::Update() {
  Selectable::Update();
  if (shown_ != checkmark.get()) ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  shown_ = checkmark;
  if (Graphic* g = checkmark.get()) g->SetEnabled(isOn_);
}

const bool Toggle::registered_ = [] {
  auto builder = ComponentRegistry::Define<Toggle>("Toggle");
  Selectable::AddSharedFields(builder.type());
  builder.field("isOn", &Toggle::isOn_).field("checkmark", &Toggle::checkmark);
  return true;
}();
