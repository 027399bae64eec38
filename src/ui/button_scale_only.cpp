/*
 * Maps each button state to one of two scales, set outright on the object after the base class has
 * made its own transition.
 */
#include "ui/button_scale_only.h"

#include "platform/scene/component_fields.h"
#include "platform/scene/scene_object.h"

void ButtonScaleOnly::DoStateTransition(State state, bool instant) {
  Button::DoStateTransition(state, instant);
  // A state added later keeps the previous scale until it gets a case here.
  switch (state) {
    case State::Normal:
    case State::Highlighted:
    case State::Disabled: sceneObject().transform.localScale = normalScale; break;
    case State::Pressed: sceneObject().transform.localScale = pressScale; break;
  }
}

static const auto registered = [] {
  auto builder = ComponentRegistry::Define<ButtonScaleOnly>("ButtonScaleOnly");
  Selectable::AddSharedFields(builder.type());
  return true;
}();
