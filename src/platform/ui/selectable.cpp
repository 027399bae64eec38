/*
 * Counts the pointers over and pressing the control, derives a state from them and tints the
 * target graphic to match. Pointer events, enabling and Update lead to Refresh, which calls
 * DoStateTransition when the state or the graphic has changed. StartTint then writes the colour at
 * once or sets up a fade that Update advances. WriteTint is where the graphic's colour is changed,
 * and it remembers the colour beneath the tint.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/scene/component_fields.h"
#include "platform/scene/time.h"
#include "platform/ui/fade_group.h"
#include "platform/ui/graphic.h"

namespace {
Color Blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

bool Selectable::IsInteractable() const { return interactable && FadeGroup::AllowsInteraction(sceneObject()); }

Selectable::State Selectable::ComputeState() const {
  // The order sets the priority: disabled hides any pointer, and pressed wins over highlighted.
  // Counts rather than flags let one touch leave while another stays.
  if (!IsInteractable()) return State::Disabled;
  if (pointersDown_ > 0 && pointersInside_ > 0) return State::Pressed;
  if (pointersInside_ > 0) return State::Highlighted;
  return State::Normal;
}

void Selectable::Refresh(bool instant) {
  State next = ComputeState();
  // A replaced target graphic needs its tint even when the state stays the same.
  bool graphicChanged = transition == Transition::ColorTint && tinted_ != targetGraphic.get();
  if (next == state_ && !instant && !graphicChanged) return;
  state_ = next;
  DoStateTransition(state_, instant || graphicChanged);
}

void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
  pointersInside_ = pointersDown_ = 0;
  state_ = State::Normal;
  DoStateTransition(state_, true);
}

void Selectable::Update() {
  // Interactable and the fade groups above may change at any time; follow them here.
  Refresh(false);
  if (!fading_) return;
  fadeElapsed_ += Time::unscaledDeltaTime;
  // With a duration of 0.1, 0.05 seconds in gives t 0.5, halfway between the tints.
  float t = fadeDuration > 0 ? std::min(1.f, fadeElapsed_ / fadeDuration) : 1.f;
  WriteTint(Blend(fadeFrom_, fadeTo_, t));
  if (t >= 1) fading_ = false;
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  ++pointersInside_;
  Refresh(false);
}

void Selectable::OnPointerExit(const PointerEvent&) {
  // OnDisable clears the counts, so an exit arriving after it must not push this one below zero.
  pointersInside_ = std::max(0, pointersInside_ - 1);
  Refresh(false);
}

void Selectable::OnPointerDown(const PointerEvent&) {
  ++pointersDown_;
  Refresh(false);
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pointersDown_ = std::max(0, pointersDown_ - 1);
  Refresh(false);
}

void Selectable::DoStateTransition(State state, bool instant) {
  if (transition != Transition::ColorTint) return;
  switch (state) {
    case State::Normal: return StartTint(normalColor, instant);
    case State::Highlighted: return StartTint(highlightedColor, instant);
    case State::Pressed: return StartTint(pressedColor, instant);
    case State::Disabled: return StartTint(disabledColor, instant);
  }
}

void Selectable::StartTint(Color tint, bool instant) {
  if (instant || fadeDuration <= 0 || tinted_ != targetGraphic.get()) {
    fading_ = false;
    WriteTint(tint);
    return;
  }
  // Starting from the tint now showing lets a change in the middle of a fade go on without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = tint;
  fadeElapsed_ = 0;
  fading_ = true;
}

void Selectable::WriteTint(Color tint) {
  Graphic* g = targetGraphic.get();
  if (tinted_ != g) {
    // Hand the previous graphic back its own colour, unless someone has recoloured it since.
    if (Graphic* old = tinted_.get(); old && old->color == written_) {
      old->color = ownColor_;
      old->SetVerticesDirty();
    }
    tinted_ = g;
    if (g) ownColor_ = g->color;
  } else if (g && g->color != written_) {
    // A colour other than the one last written was set from outside, so it becomes the new base.
    ownColor_ = g->color;
  }
  tint_ = tint;
  if (!g) return;
  // Multiplying the kept own colour, not the current one, stops tints from piling up.
  written_ = ownColor_ * tint;
  if (g->color != written_) {
    g->color = written_;
    g->SetVerticesDirty();
  }
}

void Selectable::AddSharedFields(ComponentType& type) {
  TypeBuilder<Selectable>(type)
      .field("interactable", &Selectable::interactable)
      .field("transition", &Selectable::transition)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("highlightedColor", &Selectable::highlightedColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .field("fadeDuration", &Selectable::fadeDuration);
}

static const auto registered = [] {
  auto builder = ComponentRegistry::Define<Selectable>("Selectable");
  Selectable::AddSharedFields(builder.type());
  return true;
}();
